// Remembered permission decisions and the permission prompt.

#include "browser/tavrin_handler.h"
#include "common/folders.h"
#include "include/wrapper/cef_helpers.h"
#include "services/permission_kinds.h"

namespace {

std::filesystem::path SitePermissionsPath() { return GetProfileDir() / kSitePermissionsFileName; }

}  // namespace

void TavrinHandler::LoadSitePermissions() {
  sitePermissions = ReadSitePermissionsFile(SitePermissionsPath());
}

void TavrinHandler::SaveSitePermissions() {
  // The decision stays in memory either way; the next change tries again.
  WriteSitePermissionsFile(SitePermissionsPath(), sitePermissions);
}

bool TavrinHandler::PromptSitePermission(const std::string& origin, const std::string& kind,
                                         CefRefPtr<CefBrowser> browser) {
  const std::string key = origin + "|" + kind;
  if (const auto found = sitePermissions.find(key); found != sitePermissions.end()) {
    return found->second == "allow";
  }
  // The box runs a modal loop in which further prompts can arrive; they are
  // refused rather than stacked behind it.
  if (permissionPromptOpen) return false;

  // Whatever closes meanwhile, the client lives until the box has returned.
  const CefRefPtr<TavrinHandler> self(this);
  const HWND owner = mainWindow ? mainWindow->GetWindowHandle() : nullptr;
  permissionPromptOpen = true;
  const int answer = askPermission(owner, PermissionPromptText(origin, kind));
  permissionPromptOpen = false;

  // Only a real answer about a tab that still exists is remembered: a box
  // that failed, was closed, or outlived its tab or window decides nothing.
  const bool still_asked = mainWindow && !TabIdForBrowser(browser).empty();
  if (!still_asked || (answer != IDYES && answer != IDNO)) return false;
  sitePermissions[key] = answer == IDYES ? "allow" : "deny";
  SaveSitePermissions();
  return answer == IDYES;
}

bool TavrinHandler::OnShowPermissionPrompt(CefRefPtr<CefBrowser> browser, uint64_t /*prompt_id*/,
                                           const CefString& requesting_origin,
                                           uint32_t requested_permissions,
                                           CefRefPtr<CefPermissionPromptCallback> callback) {
  CEF_REQUIRE_UI_THREAD();
  // Only a tab's page is asked about; the browser's own pages never are.
  const bool allow = !TabIdForBrowser(browser).empty() &&
                     PromptSitePermission(
                         requesting_origin.ToString(),
                         PermissionKindFromFlags(requested_permissions, /*media=*/false), browser);
  callback->Continue(allow ? CEF_PERMISSION_RESULT_ACCEPT : CEF_PERMISSION_RESULT_DENY);
  return true;
}
