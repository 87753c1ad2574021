// The native popovers as the interface page opens them: through the bridge's
// showToolbarPopover and the controller, with the window's results going
// back to the controller.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/bridge_test_support.h"
#include "common/string_util.h"
#include "include/test/cef_test_handlers.h"
#include "include/test/cef_test_navigation.h"
#include "popover/popover_geometry.h"
#include "popover/popover_test_peer.h"
#include "popover/toolbar_popover_test_peer.h"
#include "popover/toolbar_popover_test_support.h"

namespace {

// 2030-01-02 00:00 UTC in microseconds since 1601.
constexpr int64_t kExpiry = 13538016000000000;

// Drives popovers as the interface page does, by showToolbarPopover requests through Ask on ui(),
// and reads the window and its content through the test peers.
class NativePopoverBridgeTest : public BridgeTest {
 protected:
  // Places the popover at 100, 60, 360 by 420 in DIPs, English and dark; the checks scale those
  // numbers with s().
  void Open(const std::string& kind) {
    ASSERT_EQ(Ask(ui(), R"({"action":"showToolbarPopover","kind":")" + kind +
                            R"(","x":100,"y":60,"width":360,"height":420,"language":"en",)"
                            R"("dark":true})"),
              kOk);
  }

  const ToolbarPopover& Popover() { return *PopoverTestPeer::NativePopover(handler()); }
  HWND Popup() { return ToolbarPopoverTestPeer::Window(Popover()); }
  // DIPs to pixels at the popup's own DPI, so expectations follow the monitor scale.
  int s(int dip) { return ScaleDip(dip, static_cast<int>(GetDpiForWindow(Popup()))); }
  // Takes each toolbar-popover-closed event's kind, the text from after "kind":" to the next
  // quote, so {"kind":"downloads"} gives downloads.
  std::vector<std::string> ClosedKinds() {
    std::vector<std::string> kinds;
    const std::string key = R"("kind":")";
    for (const std::string& event : process_.UiEvents("toolbar-popover-closed")) {
      const size_t start = event.find(key) + key.size();
      kinds.push_back(event.substr(start, event.find('"', start) - start));
    }
    return kinds;
  }
  // Each item as label: value in UTF-8, the form of the expected row lists.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const PopoverItem& item : ToolbarPopoverTestPeer::Content(Popover()).items) {
      rows.push_back(WideToUtf8(item.label) + ": " + WideToUtf8(item.value));
    }
    return rows;
  }
};

// The second open comes with the first still shown, so it replaces it.
TEST_F(NativePopoverBridgeTest, TheInterfacePageOpensBothNativeKindsOverTheMainWindow) {
  struct Case {
    const char* kind;
    const wchar_t* title;
    bool action_mode;
  };
  const Case cases[] = {{"downloads", L"Downloads", true},
                        {"site-info", L"Site information", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Open(c.kind);
    ASSERT_TRUE(PopoverTestPeer::NativePopover(handler()));
    EXPECT_TRUE(Popover().IsVisible());
    EXPECT_EQ(PopoverTestPeer::Kind(handler()), c.kind);
    EXPECT_EQ(GetWindow(Popup(), GW_OWNER), process_.window_handle());
    const PopoverContent& content = ToolbarPopoverTestPeer::Content(Popover());
    EXPECT_EQ(content.title, c.title);
    EXPECT_EQ(content.actionMode, c.action_mode);
    EXPECT_TRUE(content.dark);
    // The final place is the requested x and y added to the main window's client origin in screen
    // pixels; only the width is checked, not the height.
    POINT origin{0, 0};
    ClientToScreen(process_.window_handle(), &origin);
    const RECT place = ToolbarPopoverTestPeer::FinalPlace(Popover());
    EXPECT_EQ(place.left, origin.x + s(100));
    EXPECT_EQ(place.top, origin.y + s(60));
    EXPECT_EQ(place.right - place.left, s(360));
  }
  // One native popover replacing the other tells the page nothing.
  EXPECT_TRUE(ClosedKinds().empty());
}

// Esc, the close button and a click outside each close the popover and add one closed event with
// its kind; the action button adds none.
TEST_F(NativePopoverBridgeTest, TheWindowsResultsReachTheController) {
  Open("downloads");
  SendMessageW(Popup(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(Popover().IsVisible());
  EXPECT_EQ(PopoverTestPeer::Kind(handler()), "");
  EXPECT_EQ(ClosedKinds(), std::vector<std::string>{"downloads"});

  Open("site-info");
  const PixelRect close = CloseButtonRect(s(360), static_cast<int>(GetDpiForWindow(Popup())));
  // Only button-up is sent, 15 DIPs into the close button from its top-left corner.
  SendMessageW(Popup(), WM_LBUTTONUP, 0, MAKELPARAM(close.left + s(15), close.top + s(15)));
  EXPECT_FALSE(Popover().IsVisible());
  EXPECT_EQ(ClosedKinds(), (std::vector<std::string>{"downloads", "site-info"}));

  // The action button opens the download folder and leaves the popover open.
  Open("downloads");
  const PixelRect action = ActionButtonRect(s(360), static_cast<int>(GetDpiForWindow(Popup())));
  SendMessageW(Popup(), WM_LBUTTONUP, 0, MAKELPARAM(action.left + s(10), action.top + s(15)));
  EXPECT_TRUE(Popover().IsVisible());
  // shell_calls_ records the folder being opened: exactly one call, with the download folder's
  // path.
  ASSERT_EQ(shell_calls_.size(), 1u);
  EXPECT_EQ(shell_calls_[0].first, download_folder_.wstring());
  EXPECT_EQ(ClosedKinds().size(), 2u);

  // A click elsewhere closes it after a moment.
  const RECT place = ToolbarPopoverTestPeer::FinalPlace(Popover());
  // A press 40 pixels up and left of the popup's corner, outside it, given straight to the mouse
  // hook.
  ToolbarPopoverTestPeer::CallMouseHook(WM_LBUTTONDOWN, {place.left - 40, place.top - 40});
  // The close is not immediate, so messages are pumped until the popover hides.
  ASSERT_TRUE(PumpUntil([&] { return !Popover().IsVisible(); }));
  EXPECT_EQ(ClosedKinds(), (std::vector<std::string>{"downloads", "site-info", "downloads"}));
}

// With no page loaded the detail is New Tab; once the active tab has a title, mute, TLS state, a
// certificate and a permission, the rows report each.
TEST_F(NativePopoverBridgeTest, TheSiteInformationDescribesTheActiveTabsPage) {
  Open("site-info");
  EXPECT_EQ(ToolbarPopoverTestPeer::Content(Popover()).detail, L"New Tab");

  ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://tab.example/page", true));
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> tab = process_.TabBrowser("t1");
  ASSERT_TRUE(tab);
  ASSERT_TRUE(cef_test::FinishLoad(tab));
  cef_test::SetPageTitle(tab, "Sekme başlığı");
  tab->GetHost()->SetAudioMuted(true);
  cef_test::SslState ssl;
  ssl.secure_connection = true;
  ssl.version = SSL_CONNECTION_VERSION_TLS1_3;
  ssl.cert_status = CERT_STATUS_IS_EV;
  cef_test::Certificate certificate;
  certificate.issuer.organization_names = {"Örnek Güven"};
  certificate.valid_expiry.val = kExpiry;
  // One issuer in the chain shows as a chain of 2, the site's own certificate counted in.
  certificate.issuer_chain_size = 1;
  ssl.certificate = certificate;
  ASSERT_TRUE(cef_test::SetVisibleSslState(tab, ssl));
  // Only the decision for this tab's origin counts, so the rows expect Permissions: 1, not 2.
  PopoverTestPeer::AddSitePermission(handler(), "https://tab.example/|notifications", "allow");
  PopoverTestPeer::AddSitePermission(handler(), "https://other.example|camera", "deny");

  Open("site-info");
  const PopoverContent& content = ToolbarPopoverTestPeer::Content(Popover());
  EXPECT_EQ(content.accentText, L"Secure and verified connection");
  EXPECT_TRUE(content.secure);
  EXPECT_EQ(content.detail, L"https://tab.example/page");
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{
                "Page: Sekme başlığı", "Host: tab.example", "Connection: TLS 1.3", "Port: 443",
                "Certificate: Valid", "Issuer: Örnek Güven", "Valid until: 2030-01-02",
                "Certificate chain: 2", "Mixed content: None", "Page state: Ready",
                "Permissions: 1", "Navigation: - / -", "Audio: Muted"}));

  // The downloads panel names the tab's newest download.
  cef_test::StartDownload(tab, "https://tab.example/a.zip", "a.zip", 10);
  // The later of the two downloads is the one the panel names.
  cef_test::StartDownload(tab, "https://tab.example/b.pdf", "b.pdf", 10);
  // Queued tasks run first, so both downloads are recorded before the panel is built.
  TestBrowserProcess::RunTasks();
  Open("downloads");
  EXPECT_EQ(ToolbarPopoverTestPeer::Content(Popover()).detail, L"b.pdf");
}

}  // namespace

// The popover never has the keyboard: Esc pressed in the interface page or
// in a tab closes it, except the address suggestions, whose Esc is the
// interface page's own.
TEST_F(NativePopoverBridgeTest, EscInTheMainWindowsBrowsersClosesThePopover) {
  ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://tab.example/", true));
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> tab = process_.TabBrowser("t1");
  ASSERT_TRUE(tab);
  // A raw key-down Esc, as the browsers' pre-key handler receives it.
  CefKeyEvent esc;
  esc.type = KEYEVENT_RAWKEYDOWN;
  esc.windows_key_code = VK_ESCAPE;

  struct Case {
    const char* kind;
    CefRefPtr<CefBrowser> browser;
  };
  // downloads is closed from the interface browser and site-info from the tab's browser, so Esc in
  // both kinds of browser is covered.
  const Case cases[] = {{"downloads", ui()}, {"site-info", tab}};
  std::vector<std::string> closed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Open(c.kind);
    ASSERT_TRUE(Popover().IsVisible());
    // consumed means the key went to the popover and not to the page.
    EXPECT_TRUE(cef_test::SendPreKeyEvent(c.browser, esc).consumed);
    EXPECT_FALSE(Popover().IsVisible());
    EXPECT_EQ(PopoverTestPeer::Kind(handler()), "");
    closed.push_back(c.kind);
    EXPECT_EQ(ClosedKinds(), closed);
  }
  // Without a popover, Esc goes on to the page.
  EXPECT_FALSE(cef_test::SendPreKeyEvent(ui(), esc).consumed);
  EXPECT_FALSE(cef_test::SendPreKeyEvent(tab, esc).consumed);

  // An address-suggestions popover with a single suggestion, opened from the interface page.
  ASSERT_EQ(Ask(ui(), R"({"action":"showToolbarPopover","kind":"address-suggestions",)"
                      R"("x":100,"y":60,"width":360,"height":120,"language":"en",)"
                      R"("suggestions":[{"title":"a","url":"https://a.example/","kind":"k",)"
                      R"("icon":"i"}]})"),
            kOk);
  ASSERT_EQ(PopoverTestPeer::Kind(handler()), "address-suggestions");
  // Esc is left to the page: the popover stays and no closed event is added.
  EXPECT_FALSE(cef_test::SendPreKeyEvent(ui(), esc).consumed);
  EXPECT_EQ(PopoverTestPeer::Kind(handler()), "address-suggestions");
  EXPECT_EQ(ClosedKinds(), closed);
}
