/*
 * Drives TavrinHandler's toolbar popovers through a test browser process and reads their state
 * through PopoverTestPeer: the recorded kind, token and page URL, the overlay and its browser,
 * focus, window regions and the toolbar-popover-closed events the interface page receives. SetUp
 * starts a process with a per-process download folder, swaps shell opening for a recorder and
 * opens one active tab t1; TearDown closes as the user unless a test has already done so, then
 * removes the folder. Show runs pending tasks after each call, so browser creation and posted
 * loads are done before a test asserts.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "browser/layout_math.h"
#include "browser/scoped_region.h"
#include "browser/test_browser_process.h"
#include "include/cef_permission_handler.h"
#include "include/test/cef_test_browser.h"
#include "include/test/cef_test_control.h"
#include "include/test/cef_test_handlers.h"
#include "popover/popover_page_test_support.h"
#include "popover/popover_test_peer.h"

namespace {

namespace fs = std::filesystem;
using Peer = PopoverTestPeer;

// Page popovers are placed here unless a test passes its own rectangle, and overlay bounds are
// compared against it.
const CefRect kRect(100, 60, 360, 420);

// A window delegate with no behaviour, used to make a window that is closed at once.
class PlainWindowDelegate : public CefWindowDelegate {
 public:
  PlainWindowDelegate() = default;

 private:
  IMPLEMENT_REFCOUNTING(PlainWindowDelegate);
};

// What ShowToolbarPopover is given besides the kind and the rectangle.
struct ShowArgs {
  bool dark = false;
  // Any language but exactly en is treated as Turkish by the handler, so tr is the default here.
  std::string language = "tr";
  std::vector<AddressSuggestion> suggestions;
  std::string token;
  bool aiAdvanced = false;
};

class PopoverControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps separate test processes from sharing a folder, and removing it first
    // lets the downloads test see it created.
    folder_ = fs::temp_directory_path() /
              (L"tavrin-popover-downloads-" + std::to_wstring(GetCurrentProcessId()));
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    // The download directory is passed on the command line, and the downloads test expects the
    // folder opened to be folder_.
    ASSERT_TRUE(process_.Start(L"--tavrin-download-dir=\"" + folder_.wstring() + L"\""));
    // Shell opening is swapped for a recorder that reports success, so the downloads action can be
    // checked without opening anything.
    Peer::SetShellOpen(handler(), [this](const std::wstring& file, const std::wstring& params) {
      shell_calls_.emplace_back(file, params);
      return true;
    });
    // t1 is made active so that credential-1, whose offer belongs to t1, passes the active-tab
    // check in ToolbarPopoverMayOpen.
    ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://tab.example/", /*activate=*/true));
    TestBrowserProcess::RunTasks();
  }
  void TearDown() override {
    // Reset here so that a test that turned deferred creation on does not carry it into the close
    // below.
    cef_test::SetDeferredBrowserCreation(false);
    // A test that already closed the process sets ended_, so the close is not repeated.
    if (!ended_) {
      EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
    }
    process_.Shutdown();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  TavrinHandler& handler() { return process_.handler(); }

  void Show(const std::string& kind, const ShowArgs& args = {}, const CefRect& rect = kRect) {
    handler().ShowToolbarPopover(kind, rect, args.dark, args.language, args.suggestions, args.token,
                                 args.aiAdvanced);
    // Running tasks lets posted work, such as the page load posted after a deferred browser is
    // created, finish before the caller asserts.
    TestBrowserProcess::RunTasks();
  }
  static ShowArgs WithSuggestions() {
    ShowArgs args;
    // One suggestion is enough; ToolbarPopoverMayOpen refuses address-suggestions only when the
    // list is empty.
    args.suggestions = {{"Örnek", "https://a.example/", "Geçmiş", "★"}};
    return args;
  }
  // A pending offer of the active tab and a media request, under the tokens
  // their pages answer with.
  void AddRecords() {
    // credential-1 belongs to the active tab t1, and its username holds markup so that the page's
    // escaping can be checked.
    Peer::AddCredentialOffer(
        handler(), "credential-1",
        {"t1", "https://c.example", "<b>ayşe</b>", SecretString(std::string("secret-password"))});
    // credential-2 belongs to t2, which is not active, so a save popover for it is refused.
    Peer::AddCredentialOffer(
        handler(), "credential-2",
        {"t2", "https://d.example", "other", SecretString(std::string("secret"))});
    PendingMediaRequest request;
    request.origin = "https://m.example";
    request.requestedMedia = CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
    Peer::AddMediaRequest(handler(), "media-1", std::move(request));
  }
  // media-1 matches the request AddRecords adds; a chooser needs both a pending request under its
  // token and at least one device.
  ShowArgs DeviceArgs() {
    ShowArgs args;
    args.token = "media-1";
    args.suggestions = {{"Cam", "cam-1", "camera", "◉"}};
    return args;
  }

  // Decodes the data URL the handler built, so that tests can search the page's HTML.
  std::string Page() { return PageOfDataUrl(Peer::PageUrl(handler())); }
  CefRefPtr<CefBrowser> PopoverBrowser() { return Peer::Browser(handler()); }
  bool OverlayVisible() {
    CefRefPtr<CefOverlayController> overlay = Peer::Overlay(handler());
    return overlay && overlay->IsValid() && overlay->IsVisible();
  }
  // A browser counts as live while the test runtime still lists it, and a closed popover browser
  // drops out once tasks have run.
  bool IsLive(CefRefPtr<CefBrowser> browser) {
    for (const auto& live : cef_test::GetLiveBrowsers()) {
      if (live->IsSame(browser)) return true;
    }
    return false;
  }
  size_t ClosedEvents() { return process_.UiEvents("toolbar-popover-closed").size(); }

  TestBrowserProcess process_;
  bool ended_ = false;
  fs::path folder_;
  std::vector<std::pair<std::wstring, std::wstring>> shell_calls_;
};

TEST_F(PopoverControllerTest, APagePopoverStaysHiddenUntilItsPageHasLoaded) {
  ShowArgs args;
  args.dark = true;
  args.language = "en";
  // Dark and English are passed to check that a page popover records them as well.
  Show("ai", args);
  EXPECT_EQ(Peer::Kind(handler()), "ai");
  // The assistant takes no token, so none is recorded.
  EXPECT_TRUE(Peer::Token(handler()).empty());
  EXPECT_TRUE(Peer::DarkTheme(handler()));
  EXPECT_EQ(Peer::UiLanguage(handler()), "en");
  CefRefPtr<CefBrowser> popover = PopoverBrowser();
  ASSERT_TRUE(popover);
  CefRefPtr<CefOverlayController> overlay = Peer::Overlay(handler());
  ASSERT_TRUE(overlay && overlay->IsValid());
  EXPECT_EQ(overlay->GetBounds(), kRect);
  // The overlay is added hidden and is shown only at its page's load end.
  EXPECT_FALSE(overlay->IsVisible());
  // Rounding waits for the page's load end, so it is still false here.
  EXPECT_FALSE(Peer::Rounded(handler()));
  EXPECT_NE(Page().find("<span class='mode'>Quick mode</span>"), std::string::npos);
  EXPECT_EQ(popover->GetMainFrame()->GetURL().ToString(), Peer::PageUrl(handler()));

  // Made like the interface page, in the page's own colour.
  const cef_test::BrowserCreation made = cef_test::GetBrowserCreation(popover);
  // The dark colour is kDarkPopoverBackground, given to the browser's settings at creation.
  EXPECT_EQ(made.background_color, 0xFF181B20u);
  ASSERT_TRUE(made.extra_info);
  EXPECT_EQ(made.extra_info->GetString("tavrinRole").ToString(), "toolbar-popover");
  ASSERT_TRUE(made.request_context);
  // The popover browser is made in the interface browser's own request context, taken from its
  // host.
  EXPECT_EQ(made.request_context.get(),
            process_.ui_browser()->GetHost()->GetRequestContext().get());

  ASSERT_TRUE(cef_test::FinishLoad(popover));
  EXPECT_TRUE(overlay->IsVisible());
  EXPECT_TRUE(Peer::Rounded(handler()));
  const auto scripts = cef_test::GetExecutedScripts(popover);
  // Load end runs exactly one script, which calls the page's open hook only if the page defines
  // one.
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0].code, "window.tavrinOpen?.();");

  // A light page in a new browser has the light colour.
  handler().HideToolbarPopover(false);
  Show("ai");
  EXPECT_EQ(cef_test::GetBrowserCreation(PopoverBrowser()).background_color, 0xFFFAFBFCu);
}

TEST_F(PopoverControllerTest, OnePageReplacesAnotherInTheSameBrowserAndAStaleLoadShowsNothing) {
  Show("ai");
  CefRefPtr<CefBrowser> popover = PopoverBrowser();
  CefRefPtr<CefOverlayController> overlay = Peer::Overlay(handler());
  ASSERT_TRUE(cef_test::FinishLoad(popover));
  ASSERT_TRUE(overlay->IsVisible());
  const std::string ai_url = Peer::PageUrl(handler());

  // The suggestions come while the assistant's page is shown: the overlay is
  // hidden, moved and given the new page.
  const CefRect moved(12, 40, 600, 200);
  handler().ShowToolbarPopover("address-suggestions", moved, false, "tr",
                               WithSuggestions().suggestions, "", false);
  // An HTML popover that replaces a shown one keeps its browser view and overlay and loads the new
  // URL into the same browser.
  EXPECT_TRUE(PopoverBrowser()->IsSame(popover));
  EXPECT_TRUE(Peer::Overlay(handler())->IsSame(overlay));
  EXPECT_FALSE(overlay->IsVisible());
  EXPECT_EQ(overlay->GetBounds(), moved);
  EXPECT_EQ(Peer::Kind(handler()), "address-suggestions");
  EXPECT_NE(Peer::PageUrl(handler()), ai_url);
  const auto navigations = cef_test::GetNavigations(popover);
  // One navigation for the assistant's page, then one for the suggestions page.
  ASSERT_EQ(navigations.size(), 2u);
  EXPECT_EQ(navigations[1].url, Peer::PageUrl(handler()));

  TestBrowserProcess::RunTasks();
  // Another page is asked for before the suggestions have loaded: their late
  // load end shows nothing.
  handler().ShowToolbarPopover("ai", kRect, false, "tr", {}, "", false);
  ASSERT_TRUE(cef_test::FinishLoad(popover));
  EXPECT_FALSE(overlay->IsVisible());
  // The new page's own load end shows it.
  TestBrowserProcess::RunTasks();
  ASSERT_TRUE(cef_test::FinishLoad(popover));
  EXPECT_TRUE(overlay->IsVisible());
  EXPECT_EQ(Peer::Kind(handler()), "ai");
  // Replacing one popover with another is not a close, so no closed event is sent.
  EXPECT_EQ(ClosedEvents(), 0u);
}

TEST_F(PopoverControllerTest, OnlyTheSuggestionsLeaveTheFocusAndOnlyTheyAreNotFocusable) {
  struct Case {
    const char* kind;
    ShowArgs args;
    bool focusable;
    bool takes_focus;
  };
  ShowArgs offer;
  offer.token = "credential-1";
  const Case cases[] = {
      {"ai", {}, true, true},
      {"address-suggestions", WithSuggestions(), false, false},
      {"credential-save", offer, true, false},
      {"device-chooser", DeviceArgs(), true, true},
      {"ai", {}, true, true},
  };
  // Each kind in a new view, then each replacing the one before in the same
  // view.
  for (const bool reuse : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.kind) + (reuse ? " reused" : " new"));
      // Hiding between cases makes each one create a new view; in the reuse pass each popover
      // takes over the view of the one before.
      if (!reuse) handler().HideToolbarPopover(false);
      // A hidden or replaced chooser has refused its request; it is put back.
      AddRecords();
      // Focus is put on the interface page, so a kind that takes no focus can be seen leaving it
      // there.
      process_.ui_browser()->GetHost()->SetFocus(true);
      const HWND focused = GetFocus();
      Show(c.kind, c.args);
      ASSERT_EQ(Peer::Kind(handler()), c.kind);
      // Only address-suggestions is made unfocusable, through IsPopoverFocusable, on both the
      // new-view and the reuse path.
      EXPECT_EQ(Peer::View(handler())->IsFocusable(), c.focusable);
      ASSERT_TRUE(cef_test::FinishLoad(PopoverBrowser()));
      ASSERT_TRUE(OverlayVisible());
      // credential-save is focusable yet leaves focus where it was, so being focusable and taking
      // focus are checked separately.
      EXPECT_EQ(GetFocus(),
                c.takes_focus ? PopoverBrowser()->GetHost()->GetWindowHandle() : focused);
    }
  }
}

// The assistant has the keyboard: Esc pressed in its page closes it, and the
// interface page hears so. The device chooser's page answers its own Esc.
TEST_F(PopoverControllerTest, EscInTheAssistantsPageClosesIt) {
  CefKeyEvent esc;
  esc.type = KEYEVENT_RAWKEYDOWN;
  esc.windows_key_code = VK_ESCAPE;

  AddRecords();
  Show("device-chooser", DeviceArgs());
  ASSERT_TRUE(cef_test::FinishLoad(PopoverBrowser()));
  // Esc in the chooser's page is not consumed before the page sees it, and the chooser stays
  // recorded.
  EXPECT_FALSE(cef_test::SendPreKeyEvent(PopoverBrowser(), esc).consumed);
  EXPECT_EQ(Peer::Kind(handler()), "device-chooser");

  Show("ai");
  ASSERT_TRUE(cef_test::FinishLoad(PopoverBrowser()));
  // The events so far are counted so that the one Esc causes can be told apart.
  const size_t closed = ClosedEvents();
  EXPECT_TRUE(cef_test::SendPreKeyEvent(PopoverBrowser(), esc).consumed);
  EXPECT_EQ(Peer::Kind(handler()), "");
  ASSERT_EQ(ClosedEvents(), closed + 1);
  // The event names the kind that closed, which HideToolbarPopover copies before clearing it.
  EXPECT_NE(process_.UiEvents("toolbar-popover-closed").back().find(R"("kind":"ai")"),
            std::string::npos);
}

// A popover page that took the keyboard gives it back, as it closes, to the
// page that had it: the interface page or the tab. Without a page to give
// it to, it goes to the interface page rather than with the popover.
TEST_F(PopoverControllerTest, AClosingPopoverGivesTheKeyboardBackToWhereItWas) {
  ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://tab.example/", true));
  TestBrowserProcess::RunTasks();
  const HWND interface_page = process_.ui_browser()->GetHost()->GetWindowHandle();
  const HWND tab = process_.TabBrowser("t1")->GetHost()->GetWindowHandle();
  struct Case {
    const char* kind;
    HWND had_keyboard;
    HWND gets_it_back;
  };
  // With nothing focused before the show, no return place is recorded, so
  // ReturnKeyboardFromPopover falls back to the interface page.
  const Case cases[] = {
      {"ai", interface_page, interface_page},
      {"device-chooser", tab, tab},
      {"ai", nullptr, interface_page},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    AddRecords();
    SetFocus(c.had_keyboard);
    Show(c.kind, std::string(c.kind) == "ai" ? ShowArgs{} : DeviceArgs());
    ASSERT_TRUE(cef_test::FinishLoad(PopoverBrowser()));
    ASSERT_EQ(GetFocus(), PopoverBrowser()->GetHost()->GetWindowHandle());
    // Hiding while the popover still has focus starts the return, and tasks then run so the focus
    // change lands.
    handler().HideToolbarPopover(/*notify=*/true);
    TestBrowserProcess::RunTasks();
    EXPECT_EQ(GetFocus(), c.gets_it_back);
  }

  // A popover that no longer has the keyboard leaves it where it went.
  SetFocus(interface_page);
  Show("ai");
  ASSERT_TRUE(cef_test::FinishLoad(PopoverBrowser()));
  // Focus leaves the popover before the hide, so ReturnKeyboardFromPopover sees the popover
  // without focus and moves nothing.
  SetFocus(tab);
  handler().HideToolbarPopover(/*notify=*/true);
  TestBrowserProcess::RunTasks();
  EXPECT_EQ(GetFocus(), tab);
}

TEST_F(PopoverControllerTest, ThePageWindowIsRoundedLikeItsPageAndAgainOnceSettled) {
  // A manual clock lets the test step to just before and just after the moment the region is given
  // again.
  cef_test::UseManualClock();
  const HWND main_window = process_.window_handle();
  // A point inside the 28 px corner of the other pages but outside the
  // assistant's 34 px one.
  const int dpi = static_cast<int>(GetDpiForWindow(main_window));
  // 20 by 2 DIPs from the top-left corner, scaled to the window's DPI, so the check holds at any
  // display scale.
  const int x = ScaleDipToPixels(20, dpi);
  const int y = ScaleDipToPixels(2, dpi);
  for (const bool assistant : {true, false}) {
    SCOPED_TRACE(assistant ? "ai" : "address-suggestions");
    if (assistant) {
      Show("ai");
    } else {
      Show("address-suggestions", WithSuggestions());
    }
    CefRefPtr<CefBrowser> popover = PopoverBrowser();
    ASSERT_TRUE(cef_test::FinishLoad(popover));
    EXPECT_TRUE(Peer::Rounded(handler()));
    const HWND widget = popover->GetHost()->GetWindowHandle();
    ScopedRegion region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(widget, region.Get()), ERROR);
    // The point is inside the region only with the smaller corner: inside for the suggestions, cut
    // off for the assistant.
    EXPECT_EQ(PtInRegion(region.Get(), x, y) != FALSE, !assistant);
    // A point well inside the window must be in the region either way, so the region is not empty.
    EXPECT_TRUE(PtInRegion(region.Get(), ScaleDipToPixels(180, dpi), ScaleDipToPixels(200, dpi)));

    // The settled page's window comes without the region; it is given again.
    SetWindowRgn(widget, nullptr, FALSE);
    // After 23 clock steps nothing has given the region back; one more step, 24 in all, does.
    cef_test::AdvanceClock(23);
    EXPECT_EQ(GetWindowRgn(widget, region.Get()), ERROR);
    cef_test::AdvanceClock(1);
    EXPECT_NE(GetWindowRgn(widget, region.Get()), ERROR);
  }
  // A later page is not rounded before its own load end, and the late task
  // of a popover hidden meanwhile does nothing.
  Show("ai");
  EXPECT_FALSE(Peer::Rounded(handler()));
  ASSERT_TRUE(cef_test::FinishLoad(PopoverBrowser()));
  EXPECT_TRUE(Peer::Rounded(handler()));
  handler().HideToolbarPopover(false);
  // The clock passes the 24-step mark after the hide, and Rounded stays false, so the late task
  // did nothing for a hidden popover.
  cef_test::AdvanceClock(24);
  EXPECT_FALSE(Peer::Rounded(handler()));
}

TEST_F(PopoverControllerTest, ARefusedShowChangesNothing) {
  AddRecords();
  Show("ai");
  CefRefPtr<CefBrowser> popover = PopoverBrowser();
  ASSERT_TRUE(cef_test::FinishLoad(popover));
  // Live browsers are counted so that any case that made a browser shows up as a change.
  const size_t browsers = cef_test::GetLiveBrowsers().size();
  const std::string page_url = Peer::PageUrl(handler());
  ShowArgs offer;
  offer.token = "credential-1";
  ShowArgs others_offer;
  others_offer.token = "credential-2";
  ShowArgs unknown_offer;
  unknown_offer.token = "credential-9";
  ShowArgs devices_without_request = DeviceArgs();
  devices_without_request.token = "media-9";
  ShowArgs devices_without_token = DeviceArgs();
  devices_without_token.token = "";
  ShowArgs request_without_devices;
  request_without_devices.token = "media-1";
  struct Case {
    const char* name;
    const char* kind;
    ShowArgs args;
    // When set, the handler's main window is cleared for this case's show only and restored right
    // after it.
    bool without_main_window = false;
  };
  // Kind names match exactly, so calendar, AI and the empty kind are refused just as missing
  // records are.
  const Case cases[] = {
      {"unknown kind", "calendar", {}},
      {"kinds are exact", "AI", {}},
      {"no kind", "", {}},
      {"no main window", "ai", {}, true},
      {"suggestions without any", "address-suggestions", {}},
      {"devices without any", "device-chooser", request_without_devices},
      {"offer without token", "credential-save", {}},
      {"unknown offer", "credential-save", unknown_offer},
      {"another tab's offer", "credential-save", others_offer},
      {"devices without token", "device-chooser", devices_without_token},
      {"devices without request", "device-chooser", devices_without_request},
  };
  CefRefPtr<CefWindow> window = process_.window();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowArgs args = c.args;
    // Each case asks for dark and English, so a refused show must also keep the light Turkish
    // theme that the earlier show set.
    args.dark = true;
    args.language = "en";
    if (c.without_main_window) Peer::SetMainWindow(handler(), nullptr);
    Show(c.kind, args);
    Peer::SetMainWindow(handler(), window);
    EXPECT_EQ(Peer::Kind(handler()), "ai");
    EXPECT_EQ(Peer::PageUrl(handler()), page_url);
    EXPECT_TRUE(PopoverBrowser() && PopoverBrowser()->IsSame(popover));
    EXPECT_TRUE(OverlayVisible());
    EXPECT_EQ(cef_test::GetLiveBrowsers().size(), browsers);
    // No native popover may be made either, since refused native kinds would create one.
    EXPECT_FALSE(Peer::HasNativePopover(handler()));
    EXPECT_FALSE(Peer::DarkTheme(handler()));
    EXPECT_EQ(Peer::UiLanguage(handler()), "tr");
  }
  // The active tab's own offer opens.
  Show("credential-save", offer);
  EXPECT_EQ(Peer::Kind(handler()), "credential-save");
  EXPECT_EQ(Peer::Token(handler()), "credential-1");
}

TEST_F(PopoverControllerTest, NothingOpensOnceClosingHasBegun) {
  Show("ai");
  CefRefPtr<CefBrowser> popover = PopoverBrowser();
  ASSERT_TRUE(popover);
  // The user closes the window: the popover's browser closes with the rest,
  // and the interface page stays a while (it asks the user).
  CefRefPtr<CefBrowser> ui = process_.ui_browser();
  // The interface page refuses to leave, so closing starts and waits on it, leaving closingAll set
  // while the window stays.
  cef_test::SetLeavePromptRefuses(ui, true);
  EXPECT_FALSE(handler().CanCloseMainWindow(ui));
  TestBrowserProcess::RunTasks();
  ASSERT_TRUE(Peer::ClosingAll(handler()));
  // The popover's browser is already gone, closed along with all the others.
  EXPECT_FALSE(IsLive(popover));
  const size_t browsers = cef_test::GetLiveBrowsers().size();

  Show("ai");
  Show("address-suggestions", WithSuggestions());
  // Neither show made a browser, since ToolbarPopoverMayOpen refuses every kind once closingAll is
  // set.
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), browsers);
  EXPECT_FALSE(Peer::View(handler()));
  EXPECT_EQ(Peer::Kind(handler()), "");
  // A popover made anyway would keep the browser from ending.
  if (HasFailure()) handler().HideToolbarPopover(false);

  // Letting the prompt pass lets the close finish, and ended_ keeps TearDown from closing again.
  cef_test::SetLeavePromptRefuses(ui, false);
  // The test's reference to the interface browser is dropped before the process closes.
  ui = nullptr;
  ended_ = true;
  EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
}

TEST_F(PopoverControllerTest, ABrowserMadeLaterLoadsThePageAskedForMeanwhile) {
  // Creation is deferred, so the view exists at once but gets its browser only after tasks run.
  cef_test::SetDeferredBrowserCreation(true);
  handler().ShowToolbarPopover("ai", kRect, false, "tr", {}, "", false);
  ASSERT_TRUE(Peer::View(handler()));
  ASSERT_FALSE(PopoverBrowser());
  // A second page while the first one's browser is still being made.
  handler().ShowToolbarPopover("address-suggestions", kRect, false, "tr",
                               WithSuggestions().suggestions, "", false);
  const std::string suggestions_url = Peer::PageUrl(handler());
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> popover = PopoverBrowser();
  ASSERT_TRUE(popover);
  // OnPopoverBrowserCreated posts a load of the last recorded URL, so the browser ends on the
  // suggestions page rather than the assistant's.
  EXPECT_EQ(popover->GetMainFrame()->GetURL().ToString(), suggestions_url);
  ASSERT_TRUE(cef_test::FinishLoad(popover));
  EXPECT_TRUE(OverlayVisible());
  EXPECT_EQ(Peer::Kind(handler()), "address-suggestions");
  const auto navigations = cef_test::GetNavigations(popover);
  ASSERT_FALSE(navigations.empty());
  EXPECT_EQ(navigations.back().url, suggestions_url);
}

TEST_F(PopoverControllerTest, AnEarlierPopoverBrowserIsClosedBeforeANewOneIsMade) {
  Show("ai");
  CefRefPtr<CefBrowser> earlier = PopoverBrowser();
  ASSERT_TRUE(earlier);
  // The overlay is lost while its browser lives on.
  Peer::ForgetOverlay(handler());
  // The reuse path needs a valid overlay, so this show makes a new view, and ClosePopoverView
  // first closes the earlier browser.
  Show("ai");
  CefRefPtr<CefBrowser> later = PopoverBrowser();
  ASSERT_TRUE(later);
  EXPECT_FALSE(later->IsSame(earlier));
  EXPECT_FALSE(IsLive(earlier));
  EXPECT_EQ(Peer::Kind(handler()), "ai");
  // Closing the earlier browser on the way is not a hide, so no closed event goes out.
  EXPECT_EQ(ClosedEvents(), 0u);
}

TEST_F(PopoverControllerTest, APopoverThatCannotBeMadeLeavesNothingRecorded) {
  Show("ai");
  CefRefPtr<CefBrowser> earlier = PopoverBrowser();
  Peer::ForgetOverlay(handler());
  // The window that the popover would be added to is gone.
  CefRefPtr<CefWindow> gone = CefWindow::CreateTopLevelWindow(new PlainWindowDelegate());
  gone->Close();
  TestBrowserProcess::RunTasks();
  // The window's handle is confirmed gone before it stands in as the main window.
  ASSERT_FALSE(gone->GetWindowHandle());
  CefRefPtr<CefWindow> window = process_.window();
  Peer::SetMainWindow(handler(), gone);
  // Making the overlay fails, so the earlier browser is closed and kind, token and URL are left
  // cleared.
  Show("address-suggestions", WithSuggestions());
  Peer::SetMainWindow(handler(), window);
  EXPECT_EQ(Peer::Kind(handler()), "");
  EXPECT_EQ(Peer::PageUrl(handler()), "");
  EXPECT_FALSE(Peer::View(handler()));
  EXPECT_FALSE(Peer::Overlay(handler()));
  EXPECT_FALSE(IsLive(earlier));
  EXPECT_EQ(ClosedEvents(), 0u);
}

TEST_F(PopoverControllerTest, HidingClosesThePageBrowserAndTellsTheInterfaceWhenAsked) {
  for (const bool notify : {false, true}) {
    SCOPED_TRACE(notify);
    Show("ai");
    CefRefPtr<CefBrowser> popover = PopoverBrowser();
    CefRefPtr<CefOverlayController> overlay = Peer::Overlay(handler());
    ASSERT_TRUE(cef_test::FinishLoad(popover));
    const size_t events = ClosedEvents();
    handler().HideToolbarPopover(notify);
    // Hiding destroys the overlay at once, while the browser's close completes only after tasks
    // run.
    EXPECT_FALSE(overlay->IsValid());
    EXPECT_FALSE(Peer::View(handler()));
    EXPECT_EQ(Peer::Kind(handler()), "");
    EXPECT_EQ(Peer::PageUrl(handler()), "");
    EXPECT_FALSE(Peer::Rounded(handler()));
    TestBrowserProcess::RunTasks();
    EXPECT_FALSE(IsLive(popover));
    ASSERT_EQ(ClosedEvents(), events + (notify ? 1 : 0));
    if (notify) {
      EXPECT_NE(process_.UiEvents("toolbar-popover-closed")
                    .back()
                    .find(R"({"kind":"ai","type":"toolbar-popover-closed"})"),
                std::string::npos);
    }
  }
  // With nothing shown there is nothing to tell.
  handler().HideToolbarPopover(true);
  EXPECT_EQ(ClosedEvents(), 1u);
}

TEST_F(PopoverControllerTest, ANativeKindClosesThePageWithoutAnEvent) {
  // downloads and site-info are native kinds, and showing one hides the page popover with notify
  // false.
  for (const char* kind : {"downloads", "site-info"}) {
    SCOPED_TRACE(kind);
    Show("ai");
    CefRefPtr<CefBrowser> popover = PopoverBrowser();
    ASSERT_TRUE(cef_test::FinishLoad(popover));
    ShowArgs args;
    args.dark = true;
    args.language = "en";
    Show(kind, args);
    EXPECT_FALSE(IsLive(popover));
    EXPECT_FALSE(Peer::View(handler()));
    EXPECT_FALSE(Peer::Overlay(handler()));
    EXPECT_TRUE(Peer::HasNativePopover(handler()));
    EXPECT_TRUE(Peer::NativePopover(handler())->IsVisible());
    EXPECT_TRUE(Peer::DarkTheme(handler()));
    EXPECT_EQ(Peer::Kind(handler()), kind);
    EXPECT_EQ(Peer::PageUrl(handler()), "");
    EXPECT_EQ(Peer::Token(handler()), "");
    // For a native kind, Rounded is the native popover's Show result rather than something set at
    // a page's load end.
    EXPECT_TRUE(Peer::Rounded(handler()));
  }
  EXPECT_EQ(ClosedEvents(), 0u);
}

TEST_F(PopoverControllerTest, PagesShowTheirRecordsAndTheLanguageIsEnglishOnlyForEn) {
  AddRecords();
  ShowArgs offer;
  offer.token = "credential-1";
  offer.language = "en";
  Show("credential-save", offer);
  std::string page = Page();
  EXPECT_NE(page.find("data-token='credential-1'"), std::string::npos);
  EXPECT_NE(page.find("<p class='origin' title='https://c.example'><bdi dir='ltr'>"
                      "https://c.example</bdi></p>"),
            std::string::npos);
  // The username's markup is escaped both in the title attribute and in the text.
  EXPECT_NE(page.find("<p title='&lt;b&gt;ayşe&lt;/b&gt;'><bdi>&lt;b&gt;ayşe&lt;/b&gt;</bdi></p>"),
            std::string::npos);
  // The saved password is never written into the page.
  EXPECT_EQ(page.find("secret-password"), std::string::npos);
  EXPECT_NE(page.find("Save password?"), std::string::npos);

  // Only exact en is English: case, a region suffix, the empty string and other languages all fall
  // back to Turkish.
  for (const char* language : {"tr", "", "EN", "en-US", "de"}) {
    ShowArgs devices = DeviceArgs();
    devices.language = language;
    Show("device-chooser", devices);
    EXPECT_EQ(Peer::UiLanguage(handler()), "tr") << language;
    page = Page();
    EXPECT_NE(page.find("data-token='media-1'"), std::string::npos);
    EXPECT_NE(
        page.find(">https://m.example</bdi></span><span> uyumlu cihazları kullanmak istiyor.<"),
        std::string::npos)
        << language;
    // The only device offered is preselected.
    EXPECT_NE(page.find("name='videoId' value='cam-1' checked"), std::string::npos);
  }
}

TEST_F(PopoverControllerTest, WindowChangesLeaveAPagePopoverInPlace) {
  Show("ai");
  ASSERT_TRUE(cef_test::FinishLoad(PopoverBrowser()));
  const HWND window = process_.window_handle();
  SendMessageW(window, WM_MOVE, 0, MAKELPARAM(10, 10));
  SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(900, 600));
  SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
  SendMessageW(window, WM_ACTIVATEAPP, FALSE, 0);
  // DismissPopoverOnWindowChange hides only a visible native popover, so a page popover stays with
  // its window and no event is sent.
  handler().DismissPopoverOnWindowChange();
  EXPECT_EQ(Peer::Kind(handler()), "ai");
  EXPECT_TRUE(OverlayVisible());
  EXPECT_EQ(ClosedEvents(), 0u);
}

TEST_F(PopoverControllerTest, TheDownloadsActionOpensTheFolderOrClosesThePopover) {
  Show("ai");
  // The action button: the folder is made and opened; the popover stays.
  Peer::HandleDownloadsPopoverAction(handler(), 1);
  EXPECT_TRUE(fs::is_directory(folder_));
  ASSERT_EQ(shell_calls_.size(), 1u);
  EXPECT_EQ(shell_calls_[0].first, folder_.wstring());
  EXPECT_EQ(shell_calls_[0].second, L"");
  EXPECT_EQ(Peer::Kind(handler()), "ai");

  // A file where the folder should be is not opened.
  fs::remove_all(folder_);
  // A file takes the folder's path, so create_directories fails, is_directory is false and no
  // second shell call is made.
  std::ofstream(folder_) << "not a folder";
  Peer::HandleDownloadsPopoverAction(handler(), 1);
  EXPECT_EQ(shell_calls_.size(), 1u);
  fs::remove(folder_);

  // Any other result closes the popover and says so.
  Peer::HandleDownloadsPopoverAction(handler(), 0);
  EXPECT_EQ(Peer::Kind(handler()), "");
  EXPECT_EQ(ClosedEvents(), 1u);
}

}  // namespace
