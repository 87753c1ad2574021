#include "browser/tavrin_handler.h"

#include <filesystem>
#include <system_error>

#include "bridge/router_config.h"
#include "common/folders.h"
#include "include/cef_path_util.h"
#include "include/wrapper/cef_helpers.h"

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

  localAi = MakeLocalAiService();
}

TavrinHandler::~TavrinHandler() {
  if (localAi) {
    localAi->Shutdown();
    localAi.reset();
  }
  if (messageRouter) messageRouter->RemoveHandler(this);
  g_instance = nullptr;
}

TavrinHandler* TavrinHandler::GetClientInstance() { return g_instance; }

void TavrinHandler::SetMainWindow(CefRefPtr<CefWindow> window, CefRefPtr<CefBrowserView> view) {
  mainWindow = window;
  uiBrowserView = view;
}

void TavrinHandler::OnMainWindowDestroyed() {
  contentVisible = false;
  mainWindow = nullptr;
  uiBrowserView = nullptr;
}

void TavrinHandler::DismissPopoverOnWindowChange() {
  // The native popover follows the main window; there is none yet.
}

bool TavrinHandler::IsUiBrowser(CefRefPtr<CefBrowser> browser) const {
  if (!browser || !uiBrowserView) return false;
  CefRefPtr<CefBrowser> ui_browser = uiBrowserView->GetBrowser();
  return ui_browser && ui_browser->IsSame(browser);
}
