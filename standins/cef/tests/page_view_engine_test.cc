// Pages of the engine on screen: their frames painted into the render
// widget at the view's size and DPI, and the window's mouse, wheel and keys
// handed to the page after the keyboard handler.

#include <windows.h>

#include <commctrl.h>

#include <iterator>

#include "include/test/cef_test_native_ui.h"
#include "src/win_handles.h"
#include "tests/engine_download_client.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::EngineTest;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using views_test::Px;

// Consumes the key "x" before the page sees it.
class KeyboardClient : public views_test::TestClient, public CefKeyboardHandler {
 public:
  using TestClient::TestClient;
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  bool OnPreKeyEvent(CefRefPtr<CefBrowser>, const CefKeyEvent& event, CefEventHandle os_event,
                     bool*) override {
    ++pre_key_events;
    if (os_event && os_event->message == WM_CHAR && os_event->wParam != event.character) {
      ++mismatches;
    }
    return event.type == KEYEVENT_CHAR && event.character == u'x';
  }
  int pre_key_events = 0;
  int mismatches = 0;
  IMPLEMENT_REFCOUNTING(KeyboardClient);
};

// Takes the page's dialogs and leaves each open until the test answers it.
class DialogClient : public views_test::TestClient {
 public:
  explicit DialogClient(std::vector<std::string>* log) : TestClient(log) {
    has_dialog_handler = true;
  }
  bool OnJSDialog(CefRefPtr<CefBrowser>, const CefString&, JSDialogType, const CefString&,
                  const CefString&, CefRefPtr<CefJSDialogCallback> callback, bool&) override {
    open = callback;
    return true;
  }
  CefRefPtr<CefJSDialogCallback> open;
  IMPLEMENT_REFCOUNTING(DialogClient);
};

class ViewTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The system's pointer rests off the test's windows, in the screen's far
    // corner: windows of other tests that come over it or go from it would
    // otherwise give these windows the pointer's real moves and leaves.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  // The render widget's pixel at a point in DIP, as the screen shows it.
  static COLORREF PixelAt(HWND widget, int x_dip, int y_dip) {
    HDC dc = GetDC(widget);
    const COLORREF colour = GetPixel(dc, Px(widget, x_dip), Px(widget, y_dip));
    ReleaseDC(widget, dc);
    return colour;
  }
  static bool Near(COLORREF colour, int red, int green, int blue) {
    return std::abs(GetRValue(colour) - red) <= 6 && std::abs(GetGValue(colour) - green) <= 6 &&
           std::abs(GetBValue(colour) - blue) <= 6;
  }
  // A mouse message at a point in DIP of the page.
  static void Mouse(HWND widget, UINT message, int x_dip, int y_dip, WPARAM keys = 0) {
    SendMessageW(widget, message, keys, MAKELPARAM(Px(widget, x_dip), Px(widget, y_dip)));
  }
  // Waits until the page shows |expected| for [document focused, its field focused].
  testing::AssertionResult Focused(CefRefPtr<CefBrowser> browser, const char* expected) {
    const char* kFocus = "[document.hasFocus(), !!document.querySelector('#field:focus')]";
    const bool reached =
        cef_test::RunUntil([&] { return Evaluate(browser, kFocus) == expected; }, kWaitMs);
    return reached ? testing::AssertionSuccess()
                   : testing::AssertionFailure() << Evaluate(browser, kFocus);
  }
  static void Type(HWND widget, const std::wstring& text) {
    for (const wchar_t c : text) {
      const SHORT key = VkKeyScanW(c);
      SendMessageW(widget, WM_KEYDOWN, LOBYTE(key), 1);
      SendMessageW(widget, WM_CHAR, c, 1);
      SendMessageW(widget, WM_KEYUP, LOBYTE(key), 1 | (3u << 30));
    }
  }
};

// What only the pixel path shows: the engine's own focus among its pages and
// its own windows, such as a <select>'s list.
class PixelPathViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    if (engine_test::Environment("TAVRIN_ENGINE_PIXEL_FILE").empty()) {
      GTEST_SKIP() << "the headless engine has no windows of its own";
    }
  }
  // Whether the page's blue shows below its select, where the list opens.
  static bool ShowsPageBelowSelect(HWND widget) {
    return Near(PixelAt(widget, 60, 90), 0x2a, 0x7a, 0xe2);
  }
  // Whether the open list shows an item highlighted at a point, in its
  // highlight's dark blue, not its light grey or the page's blue.
  static bool HighlightsAt(HWND widget, int x_dip, int y_dip) {
    return Near(PixelAt(widget, x_dip, y_dip), 0x19, 0x67, 0xd2);
  }
  // Opens two pages with a field and focuses the field of each while its
  // page has the keyboard, |second| last: it keeps the keyboard.
  testing::AssertionResult OpenPagesWithFocusedFields(CefRefPtr<CefBrowser>* first,
                                                      CefRefPtr<CefBrowser>* second) {
    *first = OpenBrowser(FixtureUrl("/input.html"), CefSize(400, 300));
    *second = OpenBrowser(FixtureUrl("/input.html"), CefSize(400, 300));
    for (CefRefPtr<CefBrowser> browser : {*first, *second}) {
      if (!WaitForLoad(browser)) return testing::AssertionFailure() << "a page did not load";
    }
    for (CefRefPtr<CefBrowser> browser : {*first, *second}) {
      SetFocus(browser->GetHost()->GetWindowHandle());
      Evaluate(browser, "field.focus()");
      if (testing::AssertionResult focused = Focused(browser, "[true,true]"); !focused) {
        return focused;
      }
    }
    return testing::AssertionSuccess();
  }
  static void PressKey(HWND widget, WPARAM key) {
    SendMessageW(widget, WM_KEYDOWN, key, 1);
    SendMessageW(widget, WM_KEYUP, key, 1 | (3u << 30));
  }
  // Loads the <select> page and, once it is on screen, clicks its select.
  testing::AssertionResult ClickSelect(CefRefPtr<CefBrowser> browser) {
    if (!WaitForLoad(browser)) return testing::AssertionFailure() << "the page did not load";
    HWND widget = browser->GetHost()->GetWindowHandle();
    if (!cef_test::RunUntil([&] { return ShowsPageBelowSelect(widget); }, kWaitMs)) {
      return testing::AssertionFailure() << std::hex << PixelAt(widget, 60, 90);
    }
    Mouse(widget, WM_LBUTTONDOWN, 60, 20, MK_LBUTTON);
    Mouse(widget, WM_LBUTTONUP, 60, 20);
    return testing::AssertionSuccess();
  }
};

TEST_F(ViewTest, ThePagesFramesArePaintedIntoTheRenderWidget) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/colour.html"), CefSize(400, 300));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  // The first frames may still show the page before its style.
  EXPECT_TRUE(cef_test::RunUntil(
      [&] {
        return cef_test::EngineFramesShown(browser) > 0 &&
               Near(PixelAt(widget, 200, 150), 0x2a, 0x7a, 0xe2);
      },
      kWaitMs))
      << std::hex << PixelAt(widget, 200, 150);
  EXPECT_TRUE(Near(PixelAt(widget, 2, 2), 0x2a, 0x7a, 0xe2));
  EXPECT_TRUE(Near(PixelAt(widget, 397, 297), 0x2a, 0x7a, 0xe2));
}

TEST_F(ViewTest, APageGoesOnPaintingOnceAnotherPageIsOpened) {
  CefRefPtr<CefBrowser> first = OpenBrowser(FixtureUrl("/colour.html"), CefSize(400, 300));
  ASSERT_TRUE(WaitForLoad(first));
  HWND widget = first->GetHost()->GetWindowHandle();
  ASSERT_TRUE(cef_test::RunUntil([&] { return Near(PixelAt(widget, 200, 150), 0x2a, 0x7a, 0xe2); },
                                 kWaitMs));
  CefRefPtr<CefBrowser> second = OpenBrowser(FixtureUrl("/colour.html"), CefSize(400, 300));
  ASSERT_TRUE(WaitForLoad(second));

  first->GetMainFrame()->ExecuteJavaScript("document.body.style.background = '#e2402a';", "", 0);
  EXPECT_TRUE(cef_test::RunUntil([&] { return Near(PixelAt(widget, 200, 150), 0xe2, 0x40, 0x2a); },
                                 kWaitMs))
      << std::hex << PixelAt(widget, 200, 150);
}

// The engine skips frames while three wait for their acknowledgement and
// never sends the skipped picture: on a machine too slow to answer, the last
// change of a burst would stay off the screen of a page that then stands
// still.
TEST_F(ViewTest, TheLastChangeOfABurstReachesTheScreenWhenAcknowledgementsLag) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/colour.html"), CefSize(400, 300));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  ASSERT_TRUE(cef_test::RunUntil([&] { return Near(PixelAt(widget, 200, 150), 0x2a, 0x7a, 0xe2); },
                                 kWaitMs));
  cef_test::SetEngineFrameAckDelay(300);
  // A change on every animation frame, then the page stands still.
  browser->GetMainFrame()->ExecuteJavaScript(R"(
    let step = 0;
    const next = () => {
      document.body.style.background = `rgb(${step * 8}, 0, 0)`;
      if (++step < 30) requestAnimationFrame(next);
      else document.body.style.background = '#e2402a';
    };
    next();)",
                                             "", 0);
  const bool shown = cef_test::RunUntil(
      [&] { return Near(PixelAt(widget, 200, 150), 0xe2, 0x40, 0x2a); }, kWaitMs);
  cef_test::SetEngineFrameAckDelay(0);
  EXPECT_TRUE(shown) << std::hex << PixelAt(widget, 200, 150);
}

// While a page moves to its next document, the engine refuses to start its
// frames ("Not attached to an active page"). Here the page that is left
// keeps the engine busy in that move for seconds, and its frames stop with
// a burst, so that the screencast's restart reaches the engine then: the
// next document must reach the screen all the same.
TEST_F(ViewTest, TheNextDocumentReachesTheScreenWhenARestartMeetsTheMoveToIt) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/colour.html"), CefSize(400, 300));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  ASSERT_TRUE(cef_test::RunUntil([&] { return Near(PixelAt(widget, 200, 150), 0x2a, 0x7a, 0xe2); },
                                 kWaitMs));
  // A change on every animation frame, until the page is left.
  browser->GetMainFrame()->ExecuteJavaScript(R"(
    let step = 0;
    const next = () => {
      document.body.style.background = `rgb(${64 + step++ % 128}, 0, 0)`;
      requestAnimationFrame(next);
    };
    next();
    addEventListener('pagehide', () => {
      const end = Date.now() + 3000;
      while (Date.now() < end) {}
    });)",
                                             "", 0);
  ASSERT_TRUE(
      cef_test::RunUntil([&] { return GetBValue(PixelAt(widget, 200, 150)) < 0x40; }, kWaitMs))
      << std::hex << PixelAt(widget, 200, 150);
  const size_t before = log.size();
  browser->GetMainFrame()->LoadURL(FixtureUrl("/colour.html?next"));
  ASSERT_TRUE(WaitForLoad(browser, before));
  EXPECT_TRUE(cef_test::RunUntil([&] { return Near(PixelAt(widget, 200, 150), 0x2a, 0x7a, 0xe2); },
                                 kWaitMs))
      << std::hex << PixelAt(widget, 200, 150);
}

TEST_F(ViewTest, ThePageHasTheViewsSizeAtTheWindowsDpi) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/colour.html"), CefSize(640, 480));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  const double scale = GetDpiForWindow(widget) / 96.0;
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "[innerWidth, innerHeight].join()") == "\"640,480\""; },
      kWaitMs))
      << Evaluate(browser, "[innerWidth, innerHeight].join()");
  EXPECT_EQ(Evaluate(browser, "devicePixelRatio"), scale == 1 ? "1" : std::to_string(scale));
  // A resized window resizes the page.
  windows_.back()->SetSize(CefSize(500, 400));
  const RECT area = views_test::ClientRectOf(widget);
  const std::string resized = std::to_string(MulDiv(area.right, 96, GetDpiForWindow(widget))) +
                              "," +
                              std::to_string(MulDiv(area.bottom, 96, GetDpiForWindow(widget)));
  EXPECT_LT(area.right, Px(widget, 640));
  EXPECT_TRUE(cef_test::RunUntil(
      [&] {
        return Evaluate(browser, "[innerWidth, innerHeight].join()") == "\"" + resized + "\"";
      },
      kWaitMs))
      << Evaluate(browser, "[innerWidth, innerHeight].join()") << " " << resized;
}

// A fullscreen page stays so while its view is resized (the application
// makes its window fullscreen too), laid out and shown at the view's size,
// and is sized with the view again once it has left. The engine keeps the
// window of a page that asks with the keyboard as it is; one that asks after
// its view let the keyboard go (a page's script a moment after a click, the
// address typed meanwhile) gets its engine window made fullscreen too.
TEST_F(ViewTest, AFullscreenPageFollowsItsViewsSizeAndStaysFullscreen) {
  for (const bool keyboard_in_page : {true, false}) {
    SCOPED_TRACE(keyboard_in_page ? "asked with the keyboard" : "asked without the keyboard");
    CefRefPtr<CefBrowser> browser =
        OpenBrowser(FixtureUrl("/fullscreen.html"), CefSize(400, 300));
    ASSERT_TRUE(WaitForLoad(browser));
    HWND widget = browser->GetHost()->GetWindowHandle();
    // The page's red corner, 40 DIP square, in the view's bottom right.
    const auto corner_shown = [&](int width, int height) {
      return Near(PixelAt(widget, width - 5, height - 5), 0xd0, 0x10, 0x10) &&
             Near(PixelAt(widget, width - 35, height - 35), 0xd0, 0x10, 0x10) &&
             !Near(PixelAt(widget, width - 5, height - 45), 0xd0, 0x10, 0x10) &&
             !Near(PixelAt(widget, width - 45, height - 5), 0xd0, 0x10, 0x10);
    };
    ASSERT_TRUE(cef_test::RunUntil([&] { return corner_shown(400, 300); }, kWaitMs));
    const std::string entered = "OnFullscreenModeChange " + views_test::Tag(browser) + " 1";
    const std::string left = "OnFullscreenModeChange " + views_test::Tag(browser) + " 0";
    UniqueWindow elsewhere;
    if (keyboard_in_page) {
      Mouse(widget, WM_LBUTTONDOWN, 100, 40, MK_LBUTTON);
      Mouse(widget, WM_LBUTTONUP, 100, 40);
    } else {
      // The click beside the button is the user's gesture that the page's
      // later request needs.
      Mouse(widget, WM_LBUTTONDOWN, 300, 150, MK_LBUTTON);
      Mouse(widget, WM_LBUTTONUP, 300, 150);
      elsewhere.reset(CreateWindowExW(0, L"STATIC", L"elsewhere", WS_POPUP | WS_VISIBLE, 0, 0, 40,
                                      40, nullptr, nullptr, nullptr, nullptr));
      SetFocus(elsewhere.get());
      ASSERT_EQ(GetFocus(), elsewhere.get());
      Evaluate(browser, "document.documentElement.requestFullscreen(), true");
    }
    ASSERT_TRUE(cef_test::RunUntil([&] { return engine_test::LogHas(log, entered); }, kWaitMs));

    windows_.back()->SetSize(CefSize(560, 420));
    const RECT grown = views_test::ClientRectOf(widget);
    const int width = MulDiv(grown.right, 96, GetDpiForWindow(widget));
    const int height = MulDiv(grown.bottom, 96, GetDpiForWindow(widget));
    EXPECT_TRUE(cef_test::RunUntil([&] { return corner_shown(width, height); }, kWaitMs))
        << Evaluate(browser, "[innerWidth, innerHeight].join()");
    EXPECT_EQ(Evaluate(browser, "document.fullscreenElement === document.documentElement"),
              "true");
    EXPECT_FALSE(engine_test::LogHas(log, left));
    EXPECT_TRUE(browser->GetHost()->IsFullscreen());

    browser->GetHost()->ExitFullscreen(true);
    ASSERT_TRUE(cef_test::RunUntil([&] { return engine_test::LogHas(log, left); }, kWaitMs));
    windows_.back()->SetSize(CefSize(480, 360));
    const RECT shrunk = views_test::ClientRectOf(widget);
    EXPECT_TRUE(cef_test::RunUntil(
        [&] {
          return corner_shown(MulDiv(shrunk.right, 96, GetDpiForWindow(widget)),
                              MulDiv(shrunk.bottom, 96, GetDpiForWindow(widget)));
        },
        kWaitMs));
  }
}

// A page is laid out at the view's size before any of it runs, not resized
// once loaded (on the pixel path its engine window is sized first).
TEST_F(ViewTest, APageIsLaidOutAtTheViewsSizeFromItsFirstScript) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/size_at_start.html"), CefSize(400, 300));
  ASSERT_TRUE(WaitForLoad(browser));
  EXPECT_EQ(Evaluate(browser, "sizeAtStart"), "\"400,300\"");
}

TEST_F(ViewTest, ClicksAndTypedTextReachThePage) {
  CefRefPtr<KeyboardClient> keyboard = new KeyboardClient(&log);
  client = keyboard;
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/input.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();

  Mouse(widget, WM_LBUTTONDOWN, 100, 120, MK_LBUTTON);
  Mouse(widget, WM_LBUTTONUP, 100, 120);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "button.textContent") == "\"tıklandı\""; }, kWaitMs));

  Mouse(widget, WM_LBUTTONDOWN, 60, 55, MK_LBUTTON);
  Mouse(widget, WM_LBUTTONUP, 60, 55);
  EXPECT_EQ(GetFocus(), widget);
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "document.activeElement.id") == "\"field\""; }, kWaitMs));
  // "x" is consumed by the keyboard handler before the page sees it.
  Type(widget, L"Çaxy!");
  SendMessageW(widget, WM_KEYDOWN, VK_BACK, 1);
  SendMessageW(widget, WM_KEYUP, VK_BACK, 1 | (3u << 30));
  EXPECT_TRUE(
      cef_test::RunUntil([&] { return Evaluate(browser, "field.value") == "\"Çay\""; }, kWaitMs))
      << Evaluate(browser, "field.value");
  EXPECT_GT(keyboard->pre_key_events, 10);
  EXPECT_EQ(keyboard->mismatches, 0);
}

// Every key is the page's: the engine's own window never takes one as a
// shortcut of its own (a tab of its own, closing the page's window).
TEST_F(ViewTest, TheEnginesOwnShortcutsNeverTakeAPagesKeys) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/input.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  SetFocus(widget);
  Evaluate(browser,
           "window.keys = []; addEventListener('keydown', (e) => "
           "{ if (e.ctrlKey && e.key !== 'Control') keys.push(e.key); })");
  for (const WPARAM key : {'T', 'N', 'U', 'W'}) engine_test::PressWithCtrl(widget, key);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "keys.join()") == "\"t,n,u,w\""; }, kWaitMs))
      << Evaluate(browser, "keys.join()");
  EXPECT_EQ(cef_test::EngineTargets(kWaitMs).size(), 1u)
      << testing::PrintToString(cef_test::EngineTargets(kWaitMs));

  // A press the page refuses types nothing.
  Evaluate(browser,
           "field.focus(); field.addEventListener('keydown', (e) => "
           "{ if (e.key === 'q') e.preventDefault(); })");
  Type(widget, L"aqb");
  EXPECT_TRUE(
      cef_test::RunUntil([&] { return Evaluate(browser, "field.value") == "\"ab\""; }, kWaitMs))
      << Evaluate(browser, "field.value");
}

// The pointer that leaves the page's window leaves the page: nothing stays
// hovered (a menu that opens on hover closes, a link's address goes).
TEST_F(ViewTest, ThePointerLeavingTheWindowLeavesThePage) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/input.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  Mouse(widget, WM_MOUSEMOVE, 100, 120);
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "button.matches(':hover')") == "true"; }, kWaitMs));
  SendMessageW(widget, WM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "document.querySelectorAll(':hover').length") == "0"; },
      kWaitMs));
}

// The pointer shows the cursor of what it points at, as the engine's own
// windows do: a hand over a link, a text cursor over text and fields, the
// page's own, and the arrow elsewhere.
TEST_F(ViewTest, ThePointerShowsTheCursorOfWhatItPointsAt) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/cursor.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  struct Row {
    const char* what;
    int x;
    int y;
    LPCWSTR cursor;
  };
  // Each row's cursor differs from the one before it.
  for (const Row& row : {Row{"a link", 30, 28, IDC_HAND}, Row{"a field", 60, 115, IDC_IBEAM},
                         Row{"a button", 50, 165, IDC_ARROW}, Row{"text", 40, 70, IDC_IBEAM},
                         Row{"the page's own", 50, 215, IDC_WAIT},
                         Row{"a picture's fallback", 50, 265, IDC_SIZEWE},
                         Row{"nothing", 400, 400, IDC_ARROW},
                         Row{"text in a frame", 330, 45, IDC_IBEAM},
                         Row{"nothing again, out of the frame", 400, 400, IDC_ARROW}}) {
    SCOPED_TRACE(row.what);
    Mouse(widget, WM_MOUSEMOVE, row.x, row.y);
    const HCURSOR wanted = LoadCursorW(nullptr, row.cursor);
    EXPECT_TRUE(cef_test::RunUntil(
        [&] {
          SendMessageW(widget, WM_SETCURSOR, reinterpret_cast<WPARAM>(widget),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
          return GetCursor() == wanted;
        },
        kWaitMs));
  }
}

// The tooltip the runtime keeps for a render widget (shown by the system's
// tooltip control once the pointer rests there), or "(none)".
std::wstring TooltipText(HWND widget) {
  struct Search {
    HWND widget;
    std::wstring text;
  } search{widget, L"(none)"};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* found = reinterpret_cast<Search*>(data);
        wchar_t name[32] = {};
        GetClassNameW(window, name, 32);
        if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0) return TRUE;
        wchar_t text[1100] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = found->widget;
        tool.uId = reinterpret_cast<UINT_PTR>(found->widget);
        tool.lpszText = text;
        if (!SendMessageW(window, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) {
          return TRUE;
        }
        SendMessageW(window, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
        found->text = text;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.text;
}

// What the pointer rests on tells its title as the widget's tooltip: the
// nearest title, with its lines; nothing titled, none.
TEST_F(ViewTest, ThePointerShowsTheTitleOfWhatItRestsOnAsATooltip) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/cursor.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  struct Row {
    const char* what;
    int x;
    int y;
    const wchar_t* tooltip;
  };
  for (const Row& row : {Row{"a titled button", 50, 165, L"Düğmeye bas"},
                         Row{"inside a titled box", 25, 310, L"Kutunun\niki satırı"},
                         Row{"nothing titled", 400, 400, L""}}) {
    SCOPED_TRACE(row.what);
    Mouse(widget, WM_MOUSEMOVE, row.x, row.y);
    EXPECT_TRUE(
        cef_test::RunUntil([&] { return TooltipText(widget) == row.tooltip; }, kWaitMs));
  }

  // A press hides the tooltip of what it pressed, while the pointer stays
  // on it; going to something titled otherwise and back shows it again.
  Mouse(widget, WM_MOUSEMOVE, 50, 165);
  ASSERT_TRUE(
      cef_test::RunUntil([&] { return TooltipText(widget) == L"Düğmeye bas"; }, kWaitMs));
  Mouse(widget, WM_LBUTTONDOWN, 50, 165, MK_LBUTTON);
  Mouse(widget, WM_LBUTTONUP, 50, 165);
  EXPECT_TRUE(cef_test::RunUntil([&] { return TooltipText(widget).empty(); }, kWaitMs));
  Mouse(widget, WM_MOUSEMOVE, 54, 167);
  EXPECT_FALSE(cef_test::RunUntil([&] { return !TooltipText(widget).empty(); }, 1500));
  Mouse(widget, WM_MOUSEMOVE, 25, 310);
  EXPECT_TRUE(
      cef_test::RunUntil([&] { return TooltipText(widget) == L"Kutunun\niki satırı"; }, kWaitMs));
  Mouse(widget, WM_MOUSEMOVE, 50, 165);
  EXPECT_TRUE(
      cef_test::RunUntil([&] { return TooltipText(widget) == L"Düğmeye bas"; }, kWaitMs));
}

// Moves come quicker than a busy page takes them: the last of them still
// reaches it, however many waited on the way.
TEST_F(ViewTest, TheLastMoveOfABurstReachesABusyPage) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/slow_moves.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  // The second move waits for the first; the third comes while the second
  // is on its way (the page takes each for 400 ms).
  Mouse(widget, WM_MOUSEMOVE, 100, 100);
  Mouse(widget, WM_MOUSEMOVE, 110, 100);
  cef_test::RunUntil([] { return false; }, 600);
  Mouse(widget, WM_MOUSEMOVE, 120, 100);
  EXPECT_TRUE(cef_test::RunUntil([&] { return Evaluate(browser, "lastX") == "120"; }, kWaitMs))
      << Evaluate(browser, "lastX");
}

// A third quick click selects the paragraph, as in a desktop browser: the
// system tells of double clicks only.
TEST_F(ViewTest, ATripleClickSelectsAParagraph) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/cursor.html"), CefSize(400, 360));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  ASSERT_TRUE(cef_test::RunUntil([&] { return cef_test::EngineFramesShown(browser) > 0; }, kWaitMs));
  // Sent one after another, the presses carry one message time.
  for (const UINT press : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}) {
    Mouse(widget, press, 60, 69, MK_LBUTTON);
    Mouse(widget, WM_LBUTTONUP, 60, 69);
  }
  const char* kSelected = "getSelection().toString().trim()";
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, kSelected) == "\"Seçilebilen bir metin\""; }, kWaitMs))
      << Evaluate(browser, kSelected);
}

// A page's window.print() returns at once, as the browser's Print does here
// (recorded only): the engine's own print preview, drawn into the page's
// window, could be neither used nor closed, and held the page's script.
TEST_F(ViewTest, APagesPrintReturnsWithoutTheEnginesPrintPreview) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/plain.html"), CefSize(400, 300));
  ASSERT_TRUE(WaitForLoad(browser));
  EXPECT_EQ(Evaluate(browser, "window.print(), 'returned'"), "\"returned\"");
}

// Dragging with the left button over text selects it, to the drag's last
// point, however quickly the moves and the release come.
TEST_F(ViewTest, ADragOverTextSelectsItUpToWhereTheButtonIsLetGo) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/cursor.html"), CefSize(400, 360));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  ASSERT_TRUE(cef_test::RunUntil([&] { return cef_test::EngineFramesShown(browser) > 0; }, kWaitMs));
  Mouse(widget, WM_MOUSEMOVE, 21, 69);
  Mouse(widget, WM_LBUTTONDOWN, 21, 69, MK_LBUTTON);
  for (const int x : {60, 100, 140}) Mouse(widget, WM_MOUSEMOVE, x, 69, MK_LBUTTON);
  Mouse(widget, WM_LBUTTONUP, 140, 69);
  // From the text's start to the place in it where the button was let go,
  // well past where the first move of the drag was.
  const auto caret_at = [&](int x) {
    return Evaluate(browser,
                    "document.caretPositionFromPoint(" + std::to_string(x) + ", 69).offset");
  };
  const std::string let_go = caret_at(140);
  ASSERT_GT(std::stoi(let_go), std::stoi(caret_at(60)));
  const char* kSelected = "[getSelection().anchorOffset, getSelection().focusOffset].join()";
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, kSelected) == "\"0," + let_go + "\""; }, kWaitMs))
      << Evaluate(browser, kSelected) << " " << let_go;
}

TEST_F(ViewTest, TheWheelScrollsThePage) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/input.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  POINT point{Px(widget, 300), Px(widget, 300)};
  ClientToScreen(widget, &point);
  SendMessageW(widget, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA * 2)),
               MAKELPARAM(point.x, point.y));
  EXPECT_TRUE(cef_test::RunUntil([&] { return Evaluate(browser, "scrollY") == "200"; }, kWaitMs))
      << Evaluate(browser, "scrollY");
}

// As on a desktop, only the page with the keyboard shows itself focused: the
// one that let it go reports no focus and no focused field, until it takes
// the keyboard back. The headless engine counts every page as focused.
TEST_F(PixelPathViewTest, OnlyThePageWithTheKeyboardIsFocused) {
  CefRefPtr<CefBrowser> first;
  CefRefPtr<CefBrowser> second;
  ASSERT_TRUE(OpenPagesWithFocusedFields(&first, &second));
  EXPECT_TRUE(Focused(first, "[false,false]"));
  SetFocus(first->GetHost()->GetWindowHandle());
  EXPECT_TRUE(Focused(first, "[true,true]"));
  EXPECT_TRUE(Focused(second, "[false,false]"));
}

// A page whose view took the keyboard as its browser was made (a new tab's
// does) shows itself focused, also once another page of the window opened
// its own window in the engine (as a popover's page does while the address
// is typed), which the engine makes its active one.
TEST_F(PixelPathViewTest, APageWithTheKeyboardFromItsStartIsFocused) {
  client->on_after_created = [](CefRefPtr<CefBrowser> browser) {
    browser->GetHost()->SetFocus(true);
  };
  CefRefPtr<CefBrowser> first = OpenBrowser(FixtureUrl("/input.html"), CefSize(400, 300));
  client->on_after_created = nullptr;
  ASSERT_TRUE(WaitForLoad(first));
  ASSERT_EQ(GetFocus(), first->GetHost()->GetWindowHandle());
  Evaluate(first, "field.focus()");
  CefRefPtr<CefBrowserView> second_view = CefBrowserView::CreateBrowserView(
      client, FixtureUrl("/input.html"), CefBrowserSettings(), nullptr, nullptr, nullptr);
  windows_.back()->AddChildView(second_view);
  ASSERT_TRUE(second_view->GetBrowser());
  ASSERT_TRUE(WaitForLoad(second_view->GetBrowser()));
  ASSERT_EQ(GetFocus(), first->GetHost()->GetWindowHandle());
  EXPECT_TRUE(Focused(first, "[true,true]"));
}

// The pointer resting over a page without the keyboard (a tab while the
// address is typed, or while a native popover has the keys) hovers it, and
// that page shows no focus: no caret in its field, though the engine focuses
// a page with every move it is sent.
TEST_F(PixelPathViewTest, APageThePointerRestsOnWithoutTheKeyboardShowsNoFocus) {
  for (const bool keys_in_a_page : {true, false}) {
    SCOPED_TRACE(keys_in_a_page ? "another page has the keyboard" : "a window, no page, has it");
    CefRefPtr<CefBrowser> hovered;
    CefRefPtr<CefBrowser> typed;
    ASSERT_TRUE(OpenPagesWithFocusedFields(&hovered, &typed));
    ASSERT_TRUE(Focused(hovered, "[false,false]"));
    UniqueWindow popover;
    if (!keys_in_a_page) {
      popover.reset(CreateWindowExW(0, L"STATIC", L"popover", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40,
                                    nullptr, nullptr, nullptr, nullptr));
      SetFocus(popover.get());
      ASSERT_EQ(GetFocus(), popover.get());
    }
    Mouse(hovered->GetHost()->GetWindowHandle(), WM_MOUSEMOVE, 100, 120);
    ASSERT_TRUE(cef_test::RunUntil(
        [&] { return Evaluate(hovered, "button.matches(':hover')") == "true"; }, kWaitMs));
    EXPECT_TRUE(Focused(hovered, "[false,false]"));
    EXPECT_EQ(Evaluate(hovered, "button.matches(':hover')"), "true");
    if (keys_in_a_page) {
      EXPECT_TRUE(Focused(typed, "[true,true]"));
    }
  }
}

// Keys typed into a page after another page's window opened (as a popover's
// does while the address is typed) leave it as focused as before: it still
// gives up its focus when the other page takes the keyboard.
TEST_F(PixelPathViewTest, APageTypedIntoAfterAnotherWindowOpenedGivesUpItsFocus) {
  CefRefPtr<CefBrowser> typed = OpenBrowser(FixtureUrl("/input.html"), CefSize(400, 300));
  ASSERT_TRUE(WaitForLoad(typed));
  HWND typed_widget = typed->GetHost()->GetWindowHandle();
  SetFocus(typed_widget);
  Evaluate(typed, "field.focus()");
  ASSERT_TRUE(Focused(typed, "[true,true]"));
  CefRefPtr<CefBrowser> opened = OpenBrowser(FixtureUrl("/input.html"), CefSize(400, 300));
  ASSERT_TRUE(WaitForLoad(opened));
  Type(typed_widget, L"ab");
  ASSERT_TRUE(
      cef_test::RunUntil([&] { return Evaluate(typed, "field.value") == "\"ab\""; }, kWaitMs));
  SetFocus(opened->GetHost()->GetWindowHandle());
  EXPECT_TRUE(Focused(typed, "[false,false]"));
}

// The engine shows a <select>'s list as a window of its own, which only the
// pixel path reads: the list is drawn over the page that opened it, and its
// choice is made with the keys, which go to the page.
TEST_F(PixelPathViewTest, ASelectsListIsShownOverItsPage) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/select.html"), CefSize(400, 300));
  ASSERT_TRUE(ClickSelect(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  const auto list_shown = [&] {
    const COLORREF colour = PixelAt(widget, 60, 90);
    return !ShowsPageBelowSelect(widget) && GetRValue(colour) > 0xc0 &&
           GetGValue(colour) > 0xc0 && GetBValue(colour) > 0xc0;
  };
  EXPECT_TRUE(cef_test::RunUntil(list_shown, kWaitMs)) << std::hex << PixelAt(widget, 60, 90);
  SendMessageW(widget, WM_KEYDOWN, VK_DOWN, 1);
  SendMessageW(widget, WM_KEYUP, VK_DOWN, 1 | (3u << 30));
  SendMessageW(widget, WM_KEYDOWN, VK_RETURN, 1);
  SendMessageW(widget, WM_KEYUP, VK_RETURN, 1 | (3u << 30));
  EXPECT_TRUE(
      cef_test::RunUntil([&] { return Evaluate(browser, "choice.selectedIndex") == "1"; }, kWaitMs))
      << Evaluate(browser, "choice.selectedIndex");
  // The list has gone from the screen with its window.
  EXPECT_TRUE(cef_test::RunUntil([&] { return ShowsPageBelowSelect(widget); }, kWaitMs))
      << std::hex << PixelAt(widget, 60, 90);
}

// A click on an item of the open list chooses it, as in a desktop browser:
// the press and release reach the engine's list window, not the page under
// it.
TEST_F(PixelPathViewTest, AClickOnAnItemOfASelectsListChoosesIt) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/select.html"), CefSize(400, 300));
  ASSERT_TRUE(ClickSelect(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  // The list covers the page below the select; a point well below its
  // first item lies on a later one.
  ASSERT_TRUE(cef_test::RunUntil([&] { return !ShowsPageBelowSelect(widget); }, kWaitMs));
  Mouse(widget, WM_LBUTTONDOWN, 60, 90, MK_LBUTTON);
  Mouse(widget, WM_LBUTTONUP, 60, 90);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "choice.selectedIndex > 0") == "true"; }, kWaitMs))
      << Evaluate(browser, "choice.selectedIndex");
  EXPECT_TRUE(cef_test::RunUntil([&] { return ShowsPageBelowSelect(widget); }, kWaitMs))
      << std::hex << PixelAt(widget, 60, 90);
}

// The pointer going from the page with the keyboard straight onto another
// page's select, clicked at once, as a quick hand does from the toolbar: the
// page left hears of the leave before the click, and is not made the
// engine's active page again after it, which would close the list.
TEST_F(PixelPathViewTest, ASelectClickedAsThePointerComesFromAnotherPageKeepsItsListOpen) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/select.html"), CefSize(400, 300));
  CefRefPtr<CefBrowser> left = OpenBrowser(FixtureUrl("/input.html"), CefSize(400, 300));
  ASSERT_TRUE(WaitForLoad(left));
  HWND left_widget = left->GetHost()->GetWindowHandle();
  SetFocus(left_widget);
  Mouse(left_widget, WM_MOUSEMOVE, 100, 120);
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(left, "button.matches(':hover')") == "true"; }, kWaitMs));
  Evaluate(left, "window.focused = 0; addEventListener('focus', () => ++window.focused)");
  HWND widget = browser->GetHost()->GetWindowHandle();
  ASSERT_TRUE(WaitForLoad(browser));
  ASSERT_TRUE(cef_test::RunUntil([&] { return ShowsPageBelowSelect(widget); }, kWaitMs));
  Mouse(widget, WM_MOUSEMOVE, 60, 20);
  Mouse(widget, WM_LBUTTONDOWN, 60, 20, MK_LBUTTON);
  Mouse(widget, WM_LBUTTONUP, 60, 20);
  // The system tells the page the pointer left only now.
  SendMessageW(left_widget, WM_MOUSELEAVE, 0, 0);
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(left, "button.matches(':hover')") == "false"; }, kWaitMs));
  // Past the look at whether the page left kept a focus, which it did not.
  cef_test::RunUntil([] { return false; }, 600);
  EXPECT_EQ(Evaluate(left, "window.focused"), "0");
  ASSERT_TRUE(cef_test::RunUntil([&] { return !ShowsPageBelowSelect(widget); }, kWaitMs));
  Mouse(widget, WM_MOUSEMOVE, 60, 90);
  Mouse(widget, WM_LBUTTONDOWN, 60, 90, MK_LBUTTON);
  Mouse(widget, WM_LBUTTONUP, 60, 90);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "choice.selectedIndex > 0") == "true"; }, kWaitMs))
      << Evaluate(browser, "choice.selectedIndex");
}

// A right click that the page leaves alone shows the runtime's menu only: the
// engine's own menu, a window of its own drawn over the page, never opens.
TEST_F(PixelPathViewTest, ARightClickShowsNoMenuOfTheEnginesOwn) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/colour.html"), CefSize(400, 300));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  const auto shows_page = [&] { return Near(PixelAt(widget, 120, 80), 0x2a, 0x7a, 0xe2); };
  ASSERT_TRUE(cef_test::RunUntil(shows_page, kWaitMs)) << std::hex << PixelAt(widget, 120, 80);

  const size_t shown = cef_test::GetShownNativeUi().size();
  cef_test::AnswerNextMenu(0);
  Mouse(widget, WM_RBUTTONDOWN, 40, 30, MK_RBUTTON);
  Mouse(widget, WM_RBUTTONUP, 40, 30);
  ASSERT_TRUE(
      cef_test::RunUntil([&] { return cef_test::GetShownNativeUi().size() > shown; }, kWaitMs));
  // The engine's menu would open at the pointer, over this point, by now.
  EXPECT_FALSE(cef_test::RunUntil([&] { return !shows_page(); }, 3000))
      << std::hex << PixelAt(widget, 120, 80);
}

// A finished download shows the browser's download handler's work only: the
// engine's own download bubble, which its window draws over the page's top
// right as a download ends, never opens.
TEST_F(PixelPathViewTest, AFinishedDownloadShowsNoBubbleOfTheEnginesOwn) {
  CefRefPtr<engine_test::DownloadClient> downloads = new engine_test::DownloadClient(&log);
  downloads->target = engine_test::Environment("TAVRIN_TEST_TMP") + "\\bubble.bin";
  CefRefPtr<CefBrowser> browser =
      OpenBrowser(FixtureUrl("/colour.html"), CefSize(600, 400), downloads);
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  const auto shows_page = [&] { return Near(PixelAt(widget, 480, 60), 0x2a, 0x7a, 0xe2); };
  ASSERT_TRUE(cef_test::RunUntil(shows_page, kWaitMs)) << std::hex << PixelAt(widget, 480, 60);

  browser->GetMainFrame()->LoadURL(FixtureUrl("/download?bytes=5000"));
  ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Ended("complete"); }, kWaitMs))
      << testing::PrintToString(downloads->updates);
  // The engine's bubble would be drawn over this point by now, for seconds.
  EXPECT_FALSE(cef_test::RunUntil([&] { return !shows_page(); }, 3000))
      << std::hex << PixelAt(widget, 480, 60);
}

// The open list follows the pointer, as in a desktop browser: the item under
// it is highlighted, in place of the one highlighted as the list opened, and
// Enter chooses it.
TEST_F(PixelPathViewTest, TheItemUnderThePointerIsHighlightedAndEnterChoosesIt) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/select.html"), CefSize(400, 300));
  ASSERT_TRUE(ClickSelect(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  // The list's first item, just below the select, is the chosen one.
  ASSERT_TRUE(cef_test::RunUntil([&] { return HighlightsAt(widget, 150, 45); }, kWaitMs))
      << std::hex << PixelAt(widget, 150, 45);
  EXPECT_FALSE(HighlightsAt(widget, 150, 100));
  Mouse(widget, WM_MOUSEMOVE, 150, 100);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return HighlightsAt(widget, 150, 100) && !HighlightsAt(widget, 150, 45); }, kWaitMs))
      << std::hex << PixelAt(widget, 150, 100) << " " << PixelAt(widget, 150, 45);
  PressKey(widget, VK_RETURN);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "choice.selectedIndex > 0") == "true"; }, kWaitMs))
      << Evaluate(browser, "choice.selectedIndex");
}

// The wheel over a long list scrolls the list, not the page under it.
TEST_F(PixelPathViewTest, TheWheelOverALongListScrollsIt) {
  CefRefPtr<CefBrowser> browser =
      OpenBrowser(FixtureUrl("/long_select.html"), CefSize(400, 300));
  ASSERT_TRUE(ClickSelect(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  // The list opens with its first item, the chosen one, highlighted, and
  // its scroll bar's thumb at the top, in its grey.
  const auto thumb_at_top = [&] { return Near(PixelAt(widget, 160, 100), 0x8b, 0x8b, 0x8b); };
  ASSERT_TRUE(cef_test::RunUntil([&] { return HighlightsAt(widget, 120, 45); }, kWaitMs))
      << std::hex << PixelAt(widget, 120, 45);
  ASSERT_TRUE(thumb_at_top()) << std::hex << PixelAt(widget, 160, 100);
  // The pointer comes onto an item, and the wheel turns three notches
  // towards the user there: the list scrolls by several items a notch.
  Mouse(widget, WM_MOUSEMOVE, 120, 150);
  ASSERT_TRUE(cef_test::RunUntil([&] { return HighlightsAt(widget, 120, 150); }, kWaitMs))
      << std::hex << PixelAt(widget, 120, 150);
  POINT point{Px(widget, 120), Px(widget, 150)};
  ClientToScreen(widget, &point);
  SendMessageW(widget, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-3 * WHEEL_DELTA)),
               MAKELPARAM(point.x, point.y));
  EXPECT_TRUE(cef_test::RunUntil([&] { return !thumb_at_top(); }, kWaitMs))
      << std::hex << PixelAt(widget, 160, 100);
}

// The engine draws its own box for a page's dialog, and a dark scrim over
// the whole page, into the page's window, while the runtime asks the user
// itself: the page keeps the picture it had before the dialog while the
// dialog is open, and shows what it draws once the dialog has closed, with
// neither box nor scrim.
TEST_F(PixelPathViewTest, APageKeepsItsPictureWhileItsDialogIsOpen) {
  CefRefPtr<DialogClient> dialogs = new DialogClient(&log);
  client = dialogs;
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/colour.html"), CefSize(400, 300));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  // The engine's box lies at the top of the page, the scrim everywhere.
  const POINT box{200, 40};
  const POINT below{200, 250};
  const auto shows = [&](POINT point, int red, int green, int blue) {
    return Near(PixelAt(widget, point.x, point.y), red, green, blue);
  };
  ASSERT_TRUE(cef_test::RunUntil([&] { return shows(below, 0x2a, 0x7a, 0xe2); }, kWaitMs))
      << std::hex << PixelAt(widget, below.x, below.y);
  // A picture is known to be from before the dialog once the engine has
  // answered a command sent after it came, as it has when this returns.
  ASSERT_EQ(Evaluate(browser, "1"), "1");
  browser->GetMainFrame()->ExecuteJavaScript(
      "alert('Renk'); document.body.style.background = '#e2402a';", "", 0);
  ASSERT_TRUE(cef_test::RunUntil([&] { return dialogs->open != nullptr; }, kWaitMs));
  // The engine's window gets its white box and its scrim.
  const auto engine_draws_box = [&] {
    const unsigned in_box = cef_test::EngineWindowColourAt(browser, box.x, box.y).value_or(0);
    const unsigned scrim = cef_test::EngineWindowColourAt(browser, below.x, below.y).value_or(0);
    return in_box == 0xffffff && (scrim & 0xff) < 0xa0;
  };
  ASSERT_TRUE(cef_test::RunUntil(engine_draws_box, kWaitMs));
  UpdateWindow(widget);
  EXPECT_TRUE(shows(box, 0x2a, 0x7a, 0xe2)) << std::hex << PixelAt(widget, box.x, box.y);
  EXPECT_TRUE(shows(below, 0x2a, 0x7a, 0xe2)) << std::hex << PixelAt(widget, below.x, below.y);

  dialogs->open->Continue(true, "");
  EXPECT_TRUE(cef_test::RunUntil([&] { return shows(below, 0xe2, 0x40, 0x2a); }, kWaitMs))
      << std::hex << PixelAt(widget, below.x, below.y);
  // Gone with the scrim, in the same picture.
  EXPECT_TRUE(shows(box, 0xe2, 0x40, 0x2a)) << std::hex << PixelAt(widget, box.x, box.y);
}

}  // namespace
