// The headful engine's clipboard is the system's: what a page copies with
// Ctrl+C reaches the system's clipboard, what another window put there is
// pasted with Ctrl+V, and neither copy comes back as a copy of the other side.

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>

#include "include/test/cef_test_native_ui.h"
#include "src/clipboard_text.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::EngineTest;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using engine_test::PressWithCtrl;

// Puts |text| on the clipboard as another program would.
void SetClipboardText(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const size_t size = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(memory), text.c_str(), size);
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

class ClipboardTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (engine_test::Environment("TAVRIN_ENGINE_PIXEL_FILE").empty()) {
      GTEST_SKIP() << "the headless engine keeps a clipboard of its own";
    }
  }
  // Waits until the page is on screen painted anew. The pixel helper and
  // the runtime's reader hand on the clipboard's copies before the pictures
  // of the same look, so whatever the clipboard's copy set going before
  // this (such as a copy coming back, were it to) has gone round by then.
  testing::AssertionResult PaintedAnew(CefRefPtr<CefBrowser> browser, int red) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Evaluate(browser, "document.body.style.background = 'rgb(" + std::to_string(red) + ", 0, 0)'");
    HWND widget = browser->GetHost()->GetWindowHandle();
    COLORREF colour = 0;
    const bool painted = cef_test::RunUntil(
        [&] {
          HDC dc = GetDC(widget);
          colour = GetPixel(dc, views_test::Px(widget, 380), views_test::Px(widget, 280));
          ReleaseDC(widget, dc);
          return std::abs(GetRValue(colour) - red) <= 6 && GetGValue(colour) <= 6;
        },
        kWaitMs);
    return painted ? testing::AssertionSuccess() : testing::AssertionFailure() << std::hex << colour;
  }
  CefRefPtr<CefBrowser> OpenPage() {
    CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/clipboard.html"), CefSize(400, 300));
    if (!WaitForLoad(browser)) return nullptr;
    SetFocus(browser->GetHost()->GetWindowHandle());
    return browser;
  }
};

// Text selected in a page and copied with Ctrl+C is on the system's
// clipboard; the engine, which made the copy, keeps it as it made it: pasted
// in the engine, the text keeps its formatting, which the system's clipboard
// does not carry back.
TEST_F(ClipboardTest, APagesCopyReachesTheSystemsClipboardAndStaysTheEngines) {
  SetClipboardText(L"önceki");
  CefRefPtr<CefBrowser> browser = OpenPage();
  ASSERT_TRUE(browser);
  HWND widget = browser->GetHost()->GetWindowHandle();
  Evaluate(browser, "source.focus(), getSelection().selectAllChildren(source)");
  PressWithCtrl(widget, 'C');
  EXPECT_TRUE(cef_test::RunUntil([] { return TextOnClipboard() == L"kalın yazı"; }, kWaitMs))
      << (TextOnClipboard() ? CefString(*TextOnClipboard()).ToString() : "no text");

  ASSERT_TRUE(PaintedAnew(browser, 200));
  Evaluate(browser, "target.focus()");
  PressWithCtrl(widget, 'V');
  const char* kPasted =
      "[target.textContent, [...target.querySelectorAll('*')].some("
      "(e) => getComputedStyle(e).fontWeight >= 700)].join()";
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, kPasted) == "\"kalın yazı,true\""; }, kWaitMs))
      << Evaluate(browser, kPasted);
}

// Text another program put on the system's clipboard is pasted with Ctrl+V
// in a page, and the engine's taking it is no new copy on the system's
// clipboard.
TEST_F(ClipboardTest, TheSystemsTextIsPastedInAPageAndNotCopiedBack) {
  CefRefPtr<CefBrowser> browser = OpenPage();
  ASSERT_TRUE(browser);
  HWND widget = browser->GetHost()->GetWindowHandle();
  Evaluate(browser, "field.focus()");
  const std::wstring text = L"yapıştırılan ğüş 😀";
  SetClipboardText(text);
  const DWORD sequence = GetClipboardSequenceNumber();
  // The engine has the text a moment after the clipboard changed, as a
  // user's Ctrl+V would find it: pasted until it is there.
  const std::string expected = "\"" + CefString(text).ToString() + "\"";
  EXPECT_TRUE(cef_test::RunUntil(
      [&] {
        Evaluate(browser, "field.select()");
        PressWithCtrl(widget, 'V');
        return Evaluate(browser, "field.value") == expected;
      },
      kWaitMs))
      << Evaluate(browser, "field.value");

  ASSERT_TRUE(PaintedAnew(browser, 200));
  EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
  EXPECT_EQ(TextOnClipboard(), text);
}

}  // namespace
