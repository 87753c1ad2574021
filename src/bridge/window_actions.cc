// Bridge actions on the frameless main window and its content rectangle.

#include <windows.h>

#include <algorithm>

#include "browser/layout_math.h"
#include "browser/tavrin_handler.h"
#include "common/json_util.h"

namespace {

// The title bar's dark mode attribute (DWMWA_USE_IMMERSIVE_DARK_MODE).
constexpr DWORD kImmersiveDarkModeAttribute = 20;
constexpr int kMaxContentSize = 16384;

// A position below 1 is 0; large ones are bounded so that sums and scaling
// of layout values cannot overflow.
int ContentPosition(int32_t value) { return value < 1 ? 0 : ClampLayoutCoordinate(value); }

int ContentSize(int32_t value) { return std::clamp(value, 1, kMaxContentSize); }

}  // namespace

void TavrinHandler::ActionSetLayout(const BridgeQuery& query) {
  const CefRefPtr<CefDictionaryValue>& fields = query.request.fields;
  contentBounds = CefRect(
      ContentPosition(GetDictInt(fields, "x", 0)), ContentPosition(GetDictInt(fields, "y", 0)),
      ContentSize(GetDictInt(fields, "width", 1)), ContentSize(GetDictInt(fields, "height", 1)));
  contentVisible = GetDictBool(fields, "visible", false);
  ++layoutRevision;
  LayoutTabViews();
  ReplyStatus(query.callback, true);
}

void TavrinHandler::ActionSetWindowTheme(const BridgeQuery& query) {
  const std::string theme = GetDictString(query.request.fields, "theme");
  if ((theme != "dark" && theme != "light") || !mainWindow) {
    ReplyStatus(query.callback, false);
    return;
  }
  darkTheme = theme == "dark";
  uiLanguage = GetDictString(query.request.fields, "language") == "en" ? "en" : "tr";
  const BOOL dark = darkTheme ? TRUE : FALSE;
  const HRESULT result = setWindowAttribute(mainWindow->GetWindowHandle(),
                                            kImmersiveDarkModeAttribute, &dark, sizeof(dark));
  ReplyStatus(query.callback, SUCCEEDED(result));
}

void TavrinHandler::ActionMinimizeWindow(const BridgeQuery& query) {
  if (mainWindow) mainWindow->Minimize();
  ReplyStatus(query.callback, mainWindow != nullptr);
}

void TavrinHandler::ActionToggleMaximizeWindow(const BridgeQuery& query) {
  if (mainWindow) {
    if (mainWindow->IsMaximized()) {
      mainWindow->Restore();
    } else {
      mainWindow->Maximize();
    }
  }
  ReplyStatus(query.callback, mainWindow != nullptr);
}

void TavrinHandler::ActionCloseWindow(const BridgeQuery& query) {
  // The answer goes first: closing starts the ordered close of every browser.
  const CefRefPtr<CefWindow> window = mainWindow;
  ReplyStatus(query.callback, window != nullptr);
  if (window) window->Close();
}
