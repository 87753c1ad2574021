#include "browser/tavrin_handler.h"

#include <filesystem>
#include <system_error>

#include "bridge/router_config.h"
#include "common/folders.h"
#include "include/cef_path_util.h"
#include "include/wrapper/cef_helpers.h"
#include "services/update_files.h"

namespace {

TavrinHandler* g_instance = nullptr;

// The model server ships in "ai-runtime" beside the executable.
std::unique_ptr<LocalAiService> MakeLocalAiService() {
  CefString exe_path;
  if (!CefGetPath(PK_FILE_EXE, exe_path)) return nullptr;
  return std::make_unique<LocalAiService>(
      GetProfileDir(), std::filesystem::path(exe_path.ToWString()).parent_path() / L"ai-runtime");
}

}  // namespace

TavrinHandler::TavrinHandler() {
  CEF_REQUIRE_UI_THREAD();
  g_instance = this;
  messageRouter = CefMessageRouterBrowserSide::Create(MakeBridgeRouterConfig());
  messageRouter->AddHandler(this, /*first=*/false);

  // A settings file of older versions; the browser keeps no settings file.
  std::error_code ignored;
  std::filesystem::remove(GetProfileDir() / L"tavrin.config.json", ignored);

  CleanStaleUpdateFiles();
  LoadSitePermissions();
  LoadPasswordVault();
  localAi = MakeLocalAiService();
}

TavrinHandler::~TavrinHandler() {
  // Workers only post tasks that look the client up on the UI thread, so the
  // last reference is always released here.
  CEF_REQUIRE_UI_THREAD();
  if (localAi) {
    localAi->Shutdown();
    localAi.reset();
  }
  if (messageRouter) messageRouter->RemoveHandler(this);
  for (PasswordRecord& record : passwords) record.password.Wipe();
  for (auto& [token, offer] : credentialOffers) offer.password.Wipe();
  g_instance = nullptr;
}

TavrinHandler* TavrinHandler::GetClientInstance() { return g_instance; }

void TavrinHandler::SetMainWindow(CefRefPtr<CefWindow> window, CefRefPtr<CefBrowserView> view) {
  mainWindow = window;
  uiBrowserView = view;
}

void TavrinHandler::OnMainWindowDestroyed() {
  contentVisible = false;
  CancelPendingMediaRequests();
  if (nativePopover) nativePopover->Hide();
  DropPopoverPage();
  // The records stay until their browsers have closed.
  for (auto& [id, tab] : tabs) {
    if (tab.overlay && tab.overlay->IsValid()) tab.overlay->Destroy();
    tab.overlay = nullptr;
  }
  mainWindow = nullptr;
  uiBrowserView = nullptr;
}

void TavrinHandler::CancelPendingMediaRequests() {
  for (auto& [token, request] : pendingMediaRequests) {
    if (request.callback) request.callback->Cancel();
  }
  pendingMediaRequests.clear();
}

void TavrinHandler::DropPopoverPage() {
  if (popoverOverlay && popoverOverlay->IsValid()) popoverOverlay->Destroy();
  popoverOverlay = nullptr;
  popoverBrowserView = nullptr;
  popoverKind.clear();
  popoverPageUrl.clear();
  popoverToken.clear();
  popoverRounded = false;
  popoverPageAwaitsBrowser = false;
  popoverKeyboardReturn = nullptr;
}
