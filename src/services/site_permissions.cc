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

bool TavrinHandler::PromptSitePermission(const std::string& origin,
                                         const std::vector<std::string>& kinds,
                                         CefRefPtr<CefBrowser> browser) {
  // Each kind is decided on its own: one refused kind refuses the prompt, and
  // the box asks only about the kinds not yet decided.
  std::vector<std::string> undecided;
  for (const std::string& kind : kinds) {
    const auto found = sitePermissions.find(origin + "|" + kind);
    if (found == sitePermissions.end()) {
      undecided.push_back(kind);
    } else if (found->second != "allow") {
      return false;
    }
  }
  if (undecided.empty()) return true;
  // The box runs a modal loop in which further prompts can arrive; they are
  // refused rather than stacked behind it.
  if (permissionPromptOpen) return false;

  // Whatever closes meanwhile, the client lives until the box has returned.
  const CefRefPtr<TavrinHandler> self(this);
  const HWND owner = mainWindow ? mainWindow->GetWindowHandle() : nullptr;
  permissionPromptOpen = true;
  const int answer = askPermission(owner, PermissionPromptText(origin, undecided));
  permissionPromptOpen = false;

  // Only a real answer about a tab that still exists is remembered: a box
  // that failed, was closed, or outlived its tab or window decides nothing.
  const bool still_asked = mainWindow && !TabIdForBrowser(browser).empty();
  if (!still_asked || (answer != IDYES && answer != IDNO)) return false;
  for (const std::string& kind : undecided) {
    sitePermissions[origin + "|" + kind] = answer == IDYES ? "allow" : "deny";
  }
  SaveSitePermissions();
  return answer == IDYES;
}

bool TavrinHandler::OnShowPermissionPrompt(CefRefPtr<CefBrowser> browser, uint64_t /*prompt_id*/,
                                           const CefString& requesting_origin,
                                           uint32_t requested_permissions,
                                           CefRefPtr<CefPermissionPromptCallback> callback) {
  CEF_REQUIRE_UI_THREAD();
  // Only the page the user is looking at is asked about: the box names no
  // tab, so a background tab's prompt would pass for the shown page's. The
  // browser's own pages are never asked about.
  const std::string tab_id = TabIdForBrowser(browser);
  const bool allow = !tab_id.empty() && tab_id == activeTabId &&
                     PromptSitePermission(requesting_origin.ToString(),
                                          PromptPermissionKinds(requested_permissions), browser);
  callback->Continue(allow ? CEF_PERMISSION_RESULT_ACCEPT : CEF_PERMISSION_RESULT_DENY);
  return true;
}
