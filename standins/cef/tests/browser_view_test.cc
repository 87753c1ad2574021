/*
 * Tests how a browser view gets its browser and native windows once it joins a top-level window,
 * and how overlays, focus, window regions, hit-testing and visibility map onto Win32 windows. The
 * fixture makes a frameless 800 by 600 window and shows it, and one log vector is shared by a
 * TestClient and a TestBrowserViewDelegate, so a test can compare the whole callback sequence.
 * Views are made through MakeView and placed either as a child that fills the client area or
 * through ShowOverlay at custom bounds. Work the runtime queues, such as navigation or deferred
 * creation, runs only when a test calls RunPendingWork.
 */
#include "include/views/cef_browser_view.h"

#include <gtest/gtest.h>

#include "tests/runtime_fixture.h"

#include "include/test/cef_test_browser.h"
#include "include/views/cef_window.h"
#include "tests/browser_test_support.h"

namespace {

using views_test::ClassNameOf;
using views_test::Px;
using views_test::RunPendingWork;
using views_test::Tag;
using views_test::TestBrowserViewDelegate;
using views_test::TestClient;
using views_test::TestWindowDelegate;

// Member initialisers run before SetUp, so the client, the view delegate and the window delegate
// already exist when SetUp makes the window.
class BrowserViewTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // With no frame, the 800 by 600 preferred size is the whole client area, which the child-view
    // test reads back as the view's bounds.
    window_delegate_->frameless = true;
    window_delegate_->preferred_size = CefSize(800, 600);
    window_ = CefWindow::CreateTopLevelWindow(window_delegate_);
    ASSERT_TRUE(window_);
    window_->Show();
  }

  void TearDown() override {
    // The window is closed and the queued work drained before RuntimeTest::TearDown, so closing
    // finishes while the runtime is still running.
    window_->Close();
    RunPendingWork();
    RuntimeTest::TearDown();
  }

  // Null extra info and request context give the defaults that ABrowserTellsWhatItWasMadeWith
  // checks as a zero colour and no context.
  CefRefPtr<CefBrowserView> MakeView(const std::string& url) {
    return CefBrowserView::CreateBrowserView(client_, url, CefBrowserSettings(), nullptr, nullptr,
                                             view_delegate_);
  }

  // Adds |view| to the window as an overlay shown at |bounds|.
  CefRefPtr<CefOverlayController> ShowOverlay(CefRefPtr<CefBrowserView> view,
                                              const CefRect& bounds) {
    // With custom docking the position comes only from SetBounds; an overlay starts hidden, so
    // SetVisible(true) must follow for it to show.
    CefRefPtr<CefOverlayController> overlay =
        window_->AddOverlayView(view, CEF_DOCKING_MODE_CUSTOM, true);
    overlay->SetBounds(bounds);
    overlay->SetVisible(true);
    return overlay;
  }

  // Written by both the client and the view delegate, in the order their callbacks run.
  std::vector<std::string> log_;
  CefRefPtr<TestClient> client_ = new TestClient(&log_);
  CefRefPtr<TestBrowserViewDelegate> view_delegate_ = new TestBrowserViewDelegate(&log_);
  CefRefPtr<TestWindowDelegate> window_delegate_ = new TestWindowDelegate();
  CefRefPtr<CefWindow> window_;
};

TEST_F(BrowserViewTest, ChildViewGetsItsBrowserWhenAddedAndStartsLoadingInATask) {
  CefRefPtr<CefBrowserView> view = MakeView("https://example.test/");
  // A view that is not yet in a window has no browser; AddChildView creates one at once.
  EXPECT_FALSE(view->GetBrowser());
  window_->AddChildView(view);
  CefRefPtr<CefBrowser> browser = view->GetBrowser();
  ASSERT_TRUE(browser);
  const std::string id = Tag(browser);
  // The client's OnAfterCreated comes before the delegate's OnBrowserCreated, and nothing about
  // loading has happened yet.
  EXPECT_EQ(log_, (std::vector<std::string>{"OnAfterCreated " + id, "OnBrowserCreated " + id}));
  EXPECT_TRUE(CefBrowserView::GetForBrowser(browser)->IsSame(view));
  EXPECT_TRUE(view->GetWindow()->IsSame(window_));

  // Navigation runs as a queued task, so the load callbacks appear only after draining, in this
  // order: before-browse, loading state, address, then load start.
  RunPendingWork();
  EXPECT_EQ(log_,
            (std::vector<std::string>{"OnAfterCreated " + id, "OnBrowserCreated " + id,
                                      "OnBeforeBrowse " + id + " https://example.test/",
                                      "OnLoadingStateChange " + id + " loading=1 back=0 forward=0",
                                      "OnAddressChange " + id + " https://example.test/",
                                      "OnLoadStart " + id + " https://example.test/"}));
  // No OnLoadEnd has been logged, so the page is still loading.
  EXPECT_TRUE(browser->IsLoading());

  // The view fills the client area; the render widget fills the view.
  const HWND widget = browser->GetHost()->GetWindowHandle();
  ASSERT_TRUE(widget);
  EXPECT_EQ(ClassNameOf(widget), L"Chrome_RenderWidgetHostHWND");
  // The render widget sits inside the view's own window, which is a direct child of the top-level
  // window.
  const HWND view_window = GetParent(widget);
  EXPECT_EQ(GetParent(view_window), window_->GetWindowHandle());
  const RECT widget_rect = views_test::WindowRectOf(widget);
  RECT client = views_test::ClientRectOf(window_->GetWindowHandle());
  // The client rectangle's two corners are mapped to screen coordinates, so they can be compared
  // with the widget's window rectangle.
  MapWindowPoints(window_->GetWindowHandle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_TRUE(EqualRect(&widget_rect, &client) != FALSE);
  // The view's bounds come back as the 800 by 600 preferred size given in SetUp.
  EXPECT_EQ(view->GetBounds(), CefRect(0, 0, 800, 600));
}

TEST_F(BrowserViewTest, OverlayStartsHiddenAndFollowsItsController) {
  // This child lies under the overlay, so the hit test below has a window that the overlay must be
  // found in front of.
  CefRefPtr<CefBrowserView> content = MakeView("");
  window_->AddChildView(content);
  CefRefPtr<CefBrowserView> view = MakeView("https://overlay.test/");
  CefRefPtr<CefOverlayController> overlay =
      window_->AddOverlayView(view, CEF_DOCKING_MODE_CUSTOM, true);
  ASSERT_TRUE(overlay && overlay->IsValid());
  ASSERT_TRUE(view->GetBrowser());
  // The overlay's browser is made as the view is added, so its creation is the last entry in the
  // log.
  EXPECT_EQ(log_.back(), "OnBrowserCreated " + Tag(view->GetBrowser()));
  EXPECT_TRUE(overlay->GetContentsView()->IsSame(view));
  EXPECT_TRUE(overlay->GetWindow()->IsSame(window_));
  EXPECT_EQ(overlay->GetDockingMode(), CEF_DOCKING_MODE_CUSTOM);

  const HWND widget = view->GetBrowser()->GetHost()->GetWindowHandle();
  const HWND overlay_window = GetParent(widget);
  // An overlay stays hidden until SetVisible(true) is called.
  EXPECT_FALSE(overlay->IsVisible());
  EXPECT_FALSE(IsWindowVisible(overlay_window));

  overlay->SetBounds(CefRect(40, 60, 300, 200));
  overlay->SetVisible(true);
  EXPECT_TRUE(overlay->IsVisible());
  EXPECT_TRUE(overlay->IsDrawn());
  EXPECT_TRUE(IsWindowVisible(widget));
  RECT placed = views_test::WindowRectOf(overlay_window);
  // The overlay window's screen rectangle is mapped back into the top-level window's client
  // coordinates, so it can be compared with the bounds given to SetBounds.
  MapWindowPoints(nullptr, window_->GetWindowHandle(), reinterpret_cast<POINT*>(&placed), 2);
  const HWND hwnd = window_->GetWindowHandle();
  EXPECT_EQ(placed.left, Px(hwnd, 40));
  EXPECT_EQ(placed.top, Px(hwnd, 60));
  EXPECT_EQ(placed.right - placed.left, Px(hwnd, 300));
  EXPECT_EQ(placed.bottom - placed.top, Px(hwnd, 200));
  EXPECT_EQ(overlay->GetBounds(), CefRect(40, 60, 300, 200));
  // Above the child view: the overlay is found first at its own points.
  POINT inside{Px(hwnd, 50), Px(hwnd, 70)};
  // CWP_SKIPINVISIBLE passes over hidden children; the overlay's window is found first, ahead of
  // the content view's window.
  EXPECT_EQ(ChildWindowFromPointEx(window_->GetWindowHandle(), inside, CWP_SKIPINVISIBLE),
            overlay_window);

  overlay->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(overlay_window));

  // Destroy removes the overlay's native window and detaches the view; the controller object is
  // still held but reports itself invalid.
  overlay->Destroy();
  EXPECT_FALSE(overlay->IsValid());
  EXPECT_FALSE(IsWindow(overlay_window));
  EXPECT_FALSE(view->IsAttached());
}

TEST_F(BrowserViewTest, RenderWidgetKeepsARegionAndTakesTheFocus) {
  CefRefPtr<CefBrowserView> view = MakeView("");
  ShowOverlay(view, CefRect(10, 10, 200, 100));
  const HWND widget = view->GetBrowser()->GetHost()->GetWindowHandle();

  // CreateRoundRectRgn treats right and bottom as exclusive, so 201 by 101 covers a 200 by 100
  // box; the rounded corners leave (0, 0) outside.
  HRGN rounded = CreateRoundRectRgn(0, 0, 201, 101, 48, 48);
  // On success the window takes ownership of the region, so rounded is not deleted here.
  ASSERT_TRUE(SetWindowRgn(widget, rounded, TRUE));
  // GetWindowRgn copies into an existing region, so an empty one is made to receive the copy.
  HRGN read = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(widget, read), COMPLEXREGION);
  RECT box{};
  GetRgnBox(read, &box);
  EXPECT_EQ(box.right, 200);
  EXPECT_EQ(box.bottom, 100);
  EXPECT_FALSE(PtInRegion(read, 0, 0));
  EXPECT_TRUE(PtInRegion(read, 100, 50));
  DeleteObject(read);

  // Focus lands on the render widget itself, not on the view's own window.
  view->RequestFocus();
  EXPECT_EQ(GetFocus(), widget);
  EXPECT_TRUE(view->HasFocus());
  // Once the view is not focusable, RequestFocus is ignored and focus stays on the top-level
  // window set just before.
  view->SetFocusable(false);
  SetFocus(window_->GetWindowHandle());
  view->RequestFocus();
  EXPECT_FALSE(view->HasFocus());
}

// A region cut into a page's widget (rounded corners) shapes the view's own
// window too: what lies under the view shows at the corners, not the view
// window's unpainted pixels.
TEST_F(BrowserViewTest, AWidgetsRegionShapesItsViewsWindow) {
  CefRefPtr<CefBrowserView> view = MakeView("");
  CefRefPtr<CefOverlayController> overlay = ShowOverlay(view, CefRect(10, 10, 200, 100));
  const HWND widget = view->GetBrowser()->GetHost()->GetWindowHandle();
  // The holder is the widget's parent, the view's own window; it must be distinct from the
  // top-level window for the checks to mean anything.
  const HWND holder = GetParent(widget);
  ASSERT_NE(holder, window_->GetWindowHandle());
  // Returns the region kind and whether the corner point (1, 1) lies inside, and fills box with
  // the region's bounds; GetWindowRgn returns ERROR when the window has no region.
  const auto holder_shape = [&](RECT* box) {
    HRGN read = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(holder, read);
    GetRgnBox(read, box);
    const bool corner = PtInRegion(read, 1, 1);
    DeleteObject(read);
    return std::make_pair(kind, corner);
  };
  RECT box{};
  // With no region on the widget, the holder has none either.
  EXPECT_EQ(holder_shape(&box).first, ERROR);

  ASSERT_TRUE(SetWindowRgn(widget, CreateRoundRectRgn(0, 0, 201, 101, 48, 48), TRUE));
  // The holder takes the widget's rounded shape, so its corner point lies outside it.
  EXPECT_EQ(holder_shape(&box), std::make_pair(COMPLEXREGION, false));
  EXPECT_EQ(box.right, 200);
  EXPECT_EQ(box.bottom, 100);

  // A bigger view, rounded anew at its new size.
  overlay->SetBounds(CefRect(10, 10, 400, 300));
  const int width = Px(widget, 400);
  const int height = Px(widget, 300);
  // The +1 is needed again because the region's right and bottom are exclusive; the holder's box
  // must follow the new size.
  ASSERT_TRUE(SetWindowRgn(widget, CreateRoundRectRgn(0, 0, width + 1, height + 1, 48, 48), TRUE));
  EXPECT_EQ(holder_shape(&box), std::make_pair(COMPLEXREGION, false));
  EXPECT_EQ(box.right, width);
  EXPECT_EQ(box.bottom, height);

  // Clearing the widget's region clears the holder's region too.
  ASSERT_TRUE(SetWindowRgn(widget, nullptr, TRUE));
  EXPECT_EQ(holder_shape(&box).first, ERROR);
}

// A tab is focused as it is made, from OnAfterCreated, or while its browser
// is still to come: either way the keys reach the page's widget, not the
// view's own window.
TEST_F(BrowserViewTest, AViewFocusedBeforeItsPageExistsGivesThePageTheKeyboard) {
  // One pass creates the browser at once and one defers it; both use the fixture's window, so each
  // pass removes its view at the end.
  for (const bool deferred : {false, true}) {
    SCOPED_TRACE(deferred ? "deferred" : "at once");
    // Focus starts on the top-level window, so a pass succeeds only if the view's request moves it
    // away.
    SetFocus(window_->GetWindowHandle());
    // With deferral, AddChildView only queues the creation, so the RequestFocus below runs while
    // the view has no browser yet.
    cef_test::SetDeferredBrowserCreation(deferred);
    CefRefPtr<CefBrowserView> view = MakeView("");
    if (deferred) {
      window_->AddChildView(view);
      view->RequestFocus();
    } else {
      // In the immediate case focus is asked for from inside OnAfterCreated, during AddChildView.
      client_->on_after_created = [&view](CefRefPtr<CefBrowser>) { view->RequestFocus(); };
      window_->AddChildView(view);
    }
    RunPendingWork();
    // Deferral and the hook are reset before the asserts, so a failing ASSERT cannot leave them
    // set.
    cef_test::SetDeferredBrowserCreation(false);
    client_->on_after_created = nullptr;
    ASSERT_TRUE(view->GetBrowser());
    EXPECT_EQ(GetFocus(), view->GetBrowser()->GetHost()->GetWindowHandle());
    EXPECT_TRUE(view->HasFocus());
    // The view is removed so that the next pass starts with an empty window.
    window_->RemoveChildView(view);
  }
}

// The window is deactivated and activated again as the system does it when
// the user goes to another program and back (Alt+Tab, a click): it hears
// WM_ACTIVATE and, meanwhile, the keyboard focus leaves it. The messages are
// sent here rather than caused by activating another window, since on a
// display that other test programs share the activation can move at any time.
void Deactivate(HWND window) {
  SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  SetFocus(nullptr);
}

void Reactivate(HWND window) { SendMessageW(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0); }

TEST_F(BrowserViewTest, ReactivatedWindowGivesTheFocusBackToTheViewThatHadIt) {
  CefRefPtr<CefBrowserView> content = MakeView("");
  window_->AddChildView(content);
  CefRefPtr<CefBrowserView> view = MakeView("");
  CefRefPtr<CefOverlayController> overlay = ShowOverlay(view, CefRect(10, 10, 200, 100));
  const HWND hwnd = window_->GetWindowHandle();
  const HWND content_widget = content->GetBrowser()->GetHost()->GetWindowHandle();
  const HWND overlay_widget = view->GetBrowser()->GetHost()->GetWindowHandle();

  // Each case focuses a view, deactivates the window, reactivates it and expects the same widget
  // to be focused again; the overlay comes twice, so moving back from the content view is checked
  // too.
  struct Case {
    CefRefPtr<CefBrowserView> focused;
    HWND expected;
  };
  for (const Case& c : {Case{view, overlay_widget}, Case{content, content_widget},
                        Case{view, overlay_widget}}) {
    c.focused->RequestFocus();
    ASSERT_EQ(GetFocus(), c.expected);
    Deactivate(hwnd);
    // Deactivation left no window with focus, so only the reactivation can restore it.
    ASSERT_EQ(GetFocus(), nullptr);
    Reactivate(hwnd);
    EXPECT_EQ(GetFocus(), c.expected);
    EXPECT_TRUE(c.focused->HasFocus());
  }

  // A view hidden meanwhile cannot take the keyboard: the window keeps it.
  Deactivate(hwnd);
  // The overlay held focus last; once it is hidden while the window is inactive, reactivation
  // gives focus to the top-level window instead.
  overlay->SetVisible(false);
  Reactivate(hwnd);
  EXPECT_EQ(GetFocus(), hwnd);
}

TEST_F(BrowserViewTest, ChildViewLetsTheWindowsDragRegionsThrough) {
  CefRefPtr<CefBrowserView> view = MakeView("");
  window_->AddChildView(view);
  // The bounds are set explicitly, so the 40-high strip below spans the known 800 width.
  window_->SetBounds(CefRect(0, 0, 800, 600));
  window_->SetDraggableRegions({CefDraggableRegion(CefRect(0, 0, 800, 40), true)});
  const HWND widget = view->GetBrowser()->GetHost()->GetWindowHandle();
  const int x = Px(widget, 300);
  // Inside the drag strip the widget answers HTTRANSPARENT, so the hit test passes on to the
  // window beneath; lower down the page keeps HTCLIENT.
  EXPECT_EQ(SendMessageW(widget, WM_NCHITTEST, 0, MAKELPARAM(x, Px(widget, 20))), HTTRANSPARENT);
  EXPECT_EQ(SendMessageW(widget, WM_NCHITTEST, 0, MAKELPARAM(x, Px(widget, 300))), HTCLIENT);
}

TEST_F(BrowserViewTest, ViewVisibilityIsTheNativeWindows) {
  CefRefPtr<CefBrowserView> view = MakeView("");
  window_->AddChildView(view);
  const HWND view_window = GetParent(view->GetBrowser()->GetHost()->GetWindowHandle());
  EXPECT_TRUE(view->IsVisible());
  EXPECT_TRUE(IsWindowVisible(view_window));
  // Hiding the view hides its native window, and the view is then no longer drawn.
  view->SetVisible(false);
  EXPECT_FALSE(view->IsVisible());
  EXPECT_FALSE(view->IsDrawn());
  EXPECT_FALSE(IsWindowVisible(view_window));
  view->SetVisible(true);
  // With the top-level window hidden, the view stays visible in its own right but is not drawn.
  window_->Hide();
  EXPECT_TRUE(view->IsVisible());
  EXPECT_FALSE(view->IsDrawn());
}

TEST_F(BrowserViewTest, DeferredCreationGivesTheBrowserInATaskWhileTheViewIsInAWindow) {
  // Deferral makes browser creation a queued task, so nothing is logged until the pending work
  // runs.
  cef_test::SetDeferredBrowserCreation(true);
  CefRefPtr<CefBrowserView> view = MakeView("https://later.test/");
  CefRefPtr<CefOverlayController> overlay =
      window_->AddOverlayView(view, CEF_DOCKING_MODE_CUSTOM, true);
  EXPECT_FALSE(view->GetBrowser());
  EXPECT_TRUE(log_.empty());
  RunPendingWork();
  ASSERT_TRUE(view->GetBrowser());
  EXPECT_EQ(log_.front(), "OnAfterCreated " + Tag(view->GetBrowser()));
  // The deferred browser still starts at the URL given to MakeView.
  EXPECT_EQ(view->GetBrowser()->GetMainFrame()->GetURL().ToString(), "https://later.test/");

  // A view that left its window before its task ran gets none.
  CefRefPtr<CefBrowserView> gone = MakeView("https://gone.test/");
  CefRefPtr<CefOverlayController> gone_overlay =
      window_->AddOverlayView(gone, CEF_DOCKING_MODE_CUSTOM, true);
  // The overlay is destroyed before the queued creation runs, so the task finds its view detached
  // and makes no browser.
  gone_overlay->Destroy();
  // The count is taken before draining, so a browser made for the detached view would show as an
  // increase.
  const size_t live = cef_test::GetLiveBrowsers().size();
  RunPendingWork();
  // Deferral is reset only after draining, since creation happens inside RunPendingWork.
  cef_test::SetDeferredBrowserCreation(false);
  EXPECT_FALSE(gone->GetBrowser());
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), live);
}

TEST_F(BrowserViewTest, ABrowserTellsWhatItWasMadeWith) {
  CefBrowserSettings settings;
  // An arbitrary colour value that is only compared unchanged below.
  settings.background_color = 0xFF181B20;
  CefRefPtr<CefDictionaryValue> extra = CefDictionaryValue::Create();
  extra->SetString("role", "x");
  CefRefPtr<CefRequestContext> context = CefRequestContext::GetGlobalContext();
  CefRefPtr<CefBrowserView> view =
      CefBrowserView::CreateBrowserView(client_, "", settings, extra, context, view_delegate_);
  window_->AddChildView(view);
  const cef_test::BrowserCreation made = cef_test::GetBrowserCreation(view->GetBrowser());
  EXPECT_EQ(made.background_color, 0xFF181B20u);
  ASSERT_TRUE(made.extra_info);
  EXPECT_EQ(made.extra_info->GetString("role").ToString(), "x");
  // Compared by pointer: the browser keeps the very context object passed to CreateBrowserView.
  EXPECT_EQ(made.request_context.get(), context.get());

  CefRefPtr<CefBrowserView> plain = MakeView("");
  window_->AddChildView(plain);
  const cef_test::BrowserCreation defaults = cef_test::GetBrowserCreation(plain->GetBrowser());
  // Without settings, extra info or a context, the creation record holds a zero colour and null
  // pointers.
  EXPECT_EQ(defaults.background_color, 0u);
  EXPECT_FALSE(defaults.extra_info);
  EXPECT_FALSE(defaults.request_context);
}

}  // namespace
