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
  const bool allow = answer == IDYES;
  // While the file cannot be read, the answer holds for this prompt only.
  ChangeSitePermissions([&](SitePermissionMap& map) {
    for (const std::string& kind : undecided) map[origin + "|" + kind] = allow ? "allow" : "deny";
  });
  return allow;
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
