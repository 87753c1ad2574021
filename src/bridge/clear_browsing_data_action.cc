// Clearing the user's browsing data: site storage per origin, every cookie,
// and the request context's caches, credentials and connections.

#include "browser/tavrin_handler.h"
#include "services/browsing_data_origins.h"
#include "services/clear_data_callback.h"

namespace {

// The cookie deletion and the four operations below.
constexpr int kAwaitedClearSteps = 5;

}  // namespace

void TavrinHandler::ActionClearBrowsingData(const BridgeQuery& query) {
  CefRefPtr<CefBrowser> browser = uiBrowserView ? uiBrowserView->GetBrowser() : nullptr;
  CefRefPtr<CefBrowserHost> host = browser ? browser->GetHost() : nullptr;
  CefRefPtr<CefRequestContext> context = host ? host->GetRequestContext() : nullptr;
  if (!context || !uiBrowserView->GetBrowser()) {
    ReplyStatus(query.callback, false);
    return;
  }

  // The storage clearings are sent, not awaited.
  int origins_cleared = 0;
  for (const std::string& origin :
       SelectOriginsToClear(query.request.fields->GetValue("origins"))) {
    CefRefPtr<CefBrowser> current = uiBrowserView->GetBrowser();
    if (!current) break;
    CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
    params->SetString("origin", origin);
    params->SetString("storageTypes", "all");
    if (current->GetHost()->ExecuteDevToolsMethod(0, "Storage.clearDataForOrigin", params) != 0) {
      ++origins_cleared;
    }
  }

  CefRefPtr<ClearDataCallback> done =
      new ClearDataCallback(query.callback, kAwaitedClearSteps, origins_cleared);
  CefRefPtr<CefCookieManager> cookies = context->GetCookieManager(nullptr);
  if (!cookies || !cookies->DeleteCookies("", "", done)) done->CompleteClearStep();
  context->ClearHttpCache(done);
  context->ClearHttpAuthCredentials(done);
  context->ClearCertificateExceptions(done);
  context->CloseAllConnections(done);
}
