// What the native popover shows for "downloads" and "site-info".

#include "browser/tavrin_handler.h"
#include "include/cef_navigation_entry.h"
#include "include/wrapper/cef_helpers.h"
#include "popover/downloads_content.h"
#include "popover/site_info_content.h"
#include "popover/site_permission_count.h"

namespace {

// The connection and certificate of the entry |host| shows, into |facts|.
void ReadConnection(CefRefPtr<CefBrowserHost> host, SiteInfoFacts& facts) {
  // Without a visible entry or its SSL status every fact stays at its default; a status without a
  // certificate still sets the first four.
  CefRefPtr<CefNavigationEntry> entry = host->GetVisibleNavigationEntry();
  CefRefPtr<CefSSLStatus> ssl = entry ? entry->GetSSLStatus() : nullptr;
  if (!ssl) return;
  facts.secureConnection = ssl->IsSecureConnection();
  facts.certStatus = ssl->GetCertStatus();
  facts.sslVersion = ssl->GetSSLVersion();
  facts.contentStatus = ssl->GetContentStatus();
  CefRefPtr<CefX509Certificate> certificate = ssl->GetX509Certificate();
  if (!certificate) return;
  facts.hasCertificate = true;
  facts.issuerChainSize = certificate->GetIssuerChainSize();
  facts.validExpiry = certificate->GetValidExpiry();
  // The issuer name is read only when the certificate has an issuer.
  if (CefRefPtr<CefX509CertPrincipal> issuer = certificate->GetIssuer()) {
    facts.issuerName = issuer->GetDisplayName().ToString();
  }
}

}  // namespace

// Must run on the CEF UI thread. downloads is built from the download map; any other kind gets
// site info of the active tab, from default facts when there is none.
PopoverContent TavrinHandler::BuildNativePopoverContent(const std::string& kind, bool english,
                                                        bool dark) {
  CEF_REQUIRE_UI_THREAD();
  if (kind == "downloads") return BuildDownloadsContent(downloads, english, dark);

  SiteInfoFacts facts;
  const auto tab = tabs.find(activeTabId);
  if (tab != tabs.end()) {
    const TabRecord& record = tab->second;
    facts.url = record.url;
    facts.title = record.title;
    facts.loading = record.isLoading;
    facts.created = record.browserReady;
    facts.canGoBack = record.canGoBack;
    facts.canGoForward = record.canGoForward;
    // A tab record can exist without its browser; mute and connection then keep their defaults.
    if (CefRefPtr<CefBrowser> browser = BrowserOfTab(activeTabId)) {
      CefRefPtr<CefBrowserHost> host = browser->GetHost();
      facts.audioMuted = host->IsAudioMuted();
      ReadConnection(host, facts);
    }
    // Decisions in sitePermissions are counted against the tab's URL.
    facts.permissionCount = CountPermissionDecisions(sitePermissions, facts.url);
  }
  return BuildSiteInfoContent(facts, english, dark);
}
