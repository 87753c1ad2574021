/*
 * Shared test helpers turn browser callbacks into an ordered list of strings, so a test can
 * compare a whole sequence of callbacks with one equality check. TestClient serves as its own
 * life-span, load, display, request and dialog handler. It appends one line per callback to a
 * vector that the caller owns and must keep alive longer than the client. Its public fields let a
 * test choose the answers to popup, close, navigation and open-from-tab callbacks, and hook
 * browser creation and close. TestBrowserViewDelegate writes to the same kind of vector and keeps
 * every popup view it is handed; both tag browsers through Tag, so their entries line up in one
 * log.
 */
#ifndef CEF_TESTS_BROWSER_TEST_SUPPORT_H_
#define CEF_TESTS_BROWSER_TEST_SUPPORT_H_

#include <functional>
#include <string>
#include <vector>

#include "include/cef_client.h"
#include "include/views/cef_browser_view.h"
#include "tests/views_test_support.h"

namespace views_test {

// "#<id>" of the browser, as the log writes it.
inline std::string Tag(CefRefPtr<CefBrowser> browser) {
  // The tag is built from the runtime's numeric identifier, so a browser with id 3 gives "#3";
  // tests read it back with Tag rather than hard-coding an id.
  std::string tag = std::to_string(browser->GetIdentifier());
  tag.insert(tag.begin(), '#');
  return tag;
}

// A client whose handlers log every callback as one line, in order.
class TestClient : public CefClient,
                   public CefLifeSpanHandler,
                   public CefLoadHandler,
                   public CefDisplayHandler,
                   public CefRequestHandler,
                   public CefJSDialogHandler {
 public:
  // The pointer is stored, not owned: the vector must outlive the client and must not be null,
  // since Log dereferences it without a check.
  explicit TestClient(std::vector<std::string>* log) : log_(log) {}

  // Returned from OnBeforePopup; it defaults to true, so a page's popups are cancelled unless a
  // test turns this off.
  bool cancel_popups = true;
  // Returned from OnOpenURLFromTab after logging; false leaves the navigation to the runtime.
  bool cancel_urls_from_tab = false;
  // Returned from DoClose after its line is logged.
  bool do_close_answer = false;
  // Consulted by OnBeforeBrowse for each request; while it is empty no navigation is cancelled.
  std::function<bool(CefRefPtr<CefRequest>)> cancel_navigation;
  // Called after the OnAfterCreated line is written, so anything the hook causes is logged after
  // it.
  std::function<void(CefRefPtr<CefBrowser>)> on_after_created;
  std::function<void(CefRefPtr<CefBrowser>)> on_before_close;
  // Only when set, the client has a page dialog handler (which logs resets).
  bool has_dialog_handler = false;

  // Each getter hands back this same object, so one instance answers every handler kind and all
  // entries go to one log.
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  // Returning null tells the runtime there is no dialog handler, so OnResetDialogState is logged
  // only when has_dialog_handler is set.
  CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override {
    return has_dialog_handler ? this : nullptr;
  }

  // An entry reads "OnBeforePopup #2 <url> name=<frame name> disposition=<n> gesture=1 main=1",
  // with the disposition as its integer value; the out-parameters for the popup's window, client,
  // settings and extra info are left untouched.
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int,
                     const CefString& target_url, const CefString& target_frame_name,
                     WindowOpenDisposition disposition, bool user_gesture, const CefPopupFeatures&,
                     CefWindowInfo&, CefRefPtr<CefClient>&, CefBrowserSettings&,
                     CefRefPtr<CefDictionaryValue>&, bool*) override {
    Log("OnBeforePopup " + Id(browser) + " " + target_url.ToString() +
        " name=" + target_frame_name.ToString() + " disposition=" + std::to_string(disposition) +
        " gesture=" + (user_gesture ? "1" : "0") + " main=" + (frame->IsMain() ? "1" : "0"));
    return cancel_popups;
  }
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override {
    Log("OnAfterCreated " + Id(browser));
    if (on_after_created) on_after_created(browser);
  }
  bool DoClose(CefRefPtr<CefBrowser> browser) override {
    Log("DoClose " + Id(browser));
    return do_close_answer;
  }
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override {
    Log("OnBeforeClose " + Id(browser));
    if (on_before_close) on_before_close(browser);
  }
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool loading, bool back,
                            bool forward) override {
    // A load that starts with no history reads "loading=1 back=0 forward=0".
    Log("OnLoadingStateChange " + Id(browser) + " loading=" + Flag(loading) +
        " back=" + Flag(back) + " forward=" + Flag(forward));
  }
  void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                   TransitionType) override {
    Log("OnLoadStart " + Id(browser) + " " + frame->GetURL().ToString());
  }
  // The frame's current URL is logged, followed by the status as a plain number.
  void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int status) override {
    Log("OnLoadEnd " + Id(browser) + " " + frame->GetURL().ToString() + " " +
        std::to_string(status));
  }
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>, ErrorCode code,
                   const CefString& text, const CefString& url) override {
    Log("OnLoadError " + Id(browser) + " " + std::to_string(code) + " " + text.ToString() + " " +
        url.ToString());
  }
  void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>,
                       const CefString& url) override {
    Log("OnAddressChange " + Id(browser) + " " + url.ToString());
  }
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override {
    Log("OnTitleChange " + Id(browser) + " " + title.ToString());
  }
  void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) override {
    Log("OnFullscreenModeChange " + Id(browser) + " " + Flag(fullscreen));
  }
  // A redirect gets a trailing " redirect", so it can be told apart from the first request for the
  // same URL.
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>,
                      CefRefPtr<CefRequest> request, bool, bool is_redirect) override {
    Log("OnBeforeBrowse " + Id(browser) + " " + request->GetURL().ToString() +
        (is_redirect ? " redirect" : ""));
    // The && short-circuits when no predicate is set, returning false so the navigation goes
    // ahead.
    return cancel_navigation && cancel_navigation(request);
  }
  bool OnOpenURLFromTab(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        const CefString& target_url, cef_window_open_disposition_t disposition,
                        bool user_gesture) override {
    Log("OnOpenURLFromTab " + Id(browser) + " " + target_url.ToString() +
        " disposition=" + std::to_string(disposition) + " gesture=" + Flag(user_gesture) +
        " main=" + Flag(frame->IsMain()));
    return cancel_urls_from_tab;
  }
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus status,
                                 int error_code, const CefString& error_string) override {
    Log("OnRenderProcessTerminated " + Id(browser) + " " + std::to_string(status) + " " +
        std::to_string(error_code) + " " + error_string.ToString());
  }
  void OnResetDialogState(CefRefPtr<CefBrowser> browser) override {
    Log("OnResetDialogState " + Id(browser));
  }

 private:
  static std::string Id(CefRefPtr<CefBrowser> browser);
  // Shared by the log lines, so every boolean prints as 1 or 0.
  static std::string Flag(bool value) { return value ? "1" : "0"; }
  void Log(const std::string& entry) { log_->push_back(entry); }

  std::vector<std::string>* log_;
  IMPLEMENT_REFCOUNTING(TestClient);
};

// A browser view delegate that logs, and places popups when told to.
class TestBrowserViewDelegate : public CefBrowserViewDelegate {
 public:
  explicit TestBrowserViewDelegate(std::vector<std::string>* log) : log_(log) {}

  // Returned from OnPopupBrowserViewCreated; false by default.
  bool place_popups = false;
  // Every popup view handed to the delegate is appended here, whatever place_popups says, and the
  // vector holds a reference to each.
  std::vector<CefRefPtr<CefBrowserView>> popups;

  void OnBrowserCreated(CefRefPtr<CefBrowserView>, CefRefPtr<CefBrowser> browser) override {
    log_->push_back("OnBrowserCreated " + Tag(browser));
  }
  void OnBrowserDestroyed(CefRefPtr<CefBrowserView>, CefRefPtr<CefBrowser> browser) override {
    log_->push_back("OnBrowserDestroyed " + Tag(browser));
  }
  bool OnPopupBrowserViewCreated(CefRefPtr<CefBrowserView>, CefRefPtr<CefBrowserView> popup,
                                 bool is_devtools) override {
    // Only the devtools flag is logged, as 1 or 0, with no browser tag.
    log_->push_back(std::string("OnPopupBrowserViewCreated devtools=") + (is_devtools ? "1" : "0"));
    popups.push_back(popup);
    return place_popups;
  }

 private:
  std::vector<std::string>* log_;
  IMPLEMENT_REFCOUNTING(TestBrowserViewDelegate);
};

// Defined after both classes so that it can call the free Tag; the client and the delegate thus
// write browsers in the same "#<id>" form.
inline std::string TestClient::Id(CefRefPtr<CefBrowser> browser) { return Tag(browser); }

}  // namespace views_test

#endif  // CEF_TESTS_BROWSER_TEST_SUPPORT_H_
