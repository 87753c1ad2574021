// Remembered permission decisions and the permission prompt.

#include <utility>

#include "browser/tavrin_handler.h"
#include "common/folders.h"
#include "include/wrapper/cef_helpers.h"
#include "services/permission_kinds.h"

namespace {

std::filesystem::path SitePermissionsPath() { return GetProfileDir() / kSitePermissionsFileName; }

}  // namespace

void TavrinHandler::LoadSitePermissions() {
  SitePermissionsFile file = ReadSitePermissionsFile(SitePermissionsPath());
  sitePermissions = std::move(file.decisions);
  sitePermissionsFile = file.state;
}

void TavrinHandler::SaveSitePermissions() {
  // A file that could not be read is kept aside rather than overwritten.
  const OldContents old = sitePermissionsFile == SitePermissionsFileState::kUnreadable
                              ? OldContents::kSetAside
                              : OldContents::kDropped;
  // The decisions stay in memory either way; the next change tries again.
  if (WriteSitePermissionsFile(SitePermissionsPath(), sitePermissions, old)) {
    sitePermissionsFile = SitePermissionsFileState::kRead;
  }
}

bool TavrinHandler::ChangeSitePermissions(const std::function<void(SitePermissionMap&)>& change) {
  // A file that could not be read just now holds decisions that the map
  // lacks: it is read again first, as at start-up (no change was made
  // meanwhile), and while it still cannot be read, nothing changes.
  if (sitePermissionsFile == SitePermissionsFileState::kHeld) {
    LoadSitePermissions();
    if (sitePermissionsFile == SitePermissionsFileState::kHeld) return false;
  }
  change(sitePermissions);
  SaveSitePermissions();
  return true;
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
  const bool allow = answer == IDYES;
  // While the file cannot be read, the answer holds for this prompt only.
  ChangeSitePermissions([&](SitePermissionMap& map) { map[key] = allow ? "allow" : "deny"; });
  return allow;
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
