/*
 * Provides a fake frame, host and browser, plus a client that forwards process messages to a
 * browser-side message router, for router tests that run without a real browser. A FakeBrowser
 * builds its own FakeHost around the client it is given, and two FakeFrames whose identifiers come
 * from the browser id. The client is therefore reachable through GetHost()->GetClient(), and
 * frames differ by identifier. Nearly every other method does nothing or returns a fixed value.
 */
#ifndef CEF_TESTS_ROUTER_FAKES_H_
#define CEF_TESTS_ROUTER_FAKES_H_

#include <string>
#include <utility>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_request_context.h"
#include "include/wrapper/cef_message_router.h"

// Small stand-ins for a browser, its host, its frames and its client, for
// tests of the message router. Only identity and the client matter.
namespace router_fakes {

class FakeFrame : public CefFrame {
 public:
  // Apart from the identifier and the main flag, a frame has no state. Its URL is fixed, and it
  // has no browser or parent.
  FakeFrame(std::string identifier, bool is_main)
      : identifier_(std::move(identifier)), is_main_(is_main) {}

  bool IsValid() override { return true; }
  void Undo() override {}
  void Redo() override {}
  void Cut() override {}
  void Copy() override {}
  void Paste() override {}
  void Delete() override {}
  void SelectAll() override {}
  void LoadURL(const CefString&) override {}
  void ExecuteJavaScript(const CefString&, const CefString&, int) override {}
  bool IsMain() override { return is_main_; }
  bool IsFocused() override { return false; }
  CefString GetName() override { return CefString(); }
  CefString GetIdentifier() override { return identifier_; }
  CefRefPtr<CefFrame> GetParent() override { return nullptr; }
  CefString GetURL() override { return "https://example.test/"; }
  CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }
  // Messages sent from a fake frame are dropped.
  void SendProcessMessage(CefProcessId, CefRefPtr<CefProcessMessage>) override {}

 private:
  const std::string identifier_;
  const bool is_main_;
  IMPLEMENT_REFCOUNTING(FakeFrame);
};

// Hands every process message to the router, as the product's client does.
class ForwardingClient : public CefClient {
 public:
  explicit ForwardingClient(CefRefPtr<CefMessageRouterBrowserSide> router)
      : router_(std::move(router)) {}

  // Returns false once the router has been dropped, so the message counts as unhandled. Otherwise
  // it returns whatever the router answers.
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    return router_ && router_->OnProcessMessageReceived(browser, frame, source_process, message);
  }

  // Lets a test cut the link to the router while the client itself stays alive.
  void DropRouter() { router_ = nullptr; }

 private:
  CefRefPtr<CefMessageRouterBrowserSide> router_;
  IMPLEMENT_REFCOUNTING(ForwardingClient);
};

class FakeHost : public CefBrowserHost {
 public:
  explicit FakeHost(CefRefPtr<CefClient> client) : client_(std::move(client)) {}

  // The host does not point back to its browser.
  CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }
  void CloseBrowser(bool) override {}
  bool TryCloseBrowser() override { return true; }
  bool IsReadyToBeClosed() override { return true; }
  void SetFocus(bool) override {}
  cef_window_handle_t GetWindowHandle() override { return nullptr; }
  cef_window_handle_t GetOpenerWindowHandle() override { return nullptr; }
  bool HasView() override { return false; }
  // The client given at construction; every other host member is fixed.
  CefRefPtr<CefClient> GetClient() override { return client_; }
  CefRefPtr<CefRequestContext> GetRequestContext() override { return nullptr; }
  double GetZoomLevel() override { return 0.0; }
  void SetZoomLevel(double) override {}
  void RunFileDialog(FileDialogMode, const CefString&, const CefString&,
                     const std::vector<CefString>&, CefRefPtr<CefRunFileDialogCallback>) override {}
  void StartDownload(const CefString&) override {}
  void Print() override {}
  void Find(const CefString&, bool, bool, bool) override {}
  void StopFinding(bool) override {}
  void ShowDevTools(const CefWindowInfo&, CefRefPtr<CefClient>, const CefBrowserSettings&,
                    const CefPoint&) override {}
  void CloseDevTools() override {}
  bool HasDevTools() override { return false; }
  int ExecuteDevToolsMethod(int, const CefString&, CefRefPtr<CefDictionaryValue>) override {
    return 0;
  }
  void SetAudioMuted(bool) override {}
  bool IsAudioMuted() override { return false; }
  bool IsFullscreen() override { return false; }
  void ExitFullscreen(bool) override {}
  void NotifyMoveOrResizeStarted() override {}
  CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() override { return nullptr; }

 private:
  CefRefPtr<CefClient> client_;
  IMPLEMENT_REFCOUNTING(FakeHost);
};

// A browser with a main frame and one sub-frame.
class FakeBrowser : public CefBrowser {
 public:
  // For id 3 the frames are main-3 and sub-3. The host is created here around the client, so each
  // browser has its own host.
  FakeBrowser(int identifier, CefRefPtr<CefClient> client)
      : identifier_(identifier),
        host_(new FakeHost(std::move(client))),
        main_frame_(new FakeFrame("main-" + std::to_string(identifier), true)),
        sub_frame_(new FakeFrame("sub-" + std::to_string(identifier), false)) {}

  // The sub-frame is reachable only here, because GetFrameByIdentifier always returns null and the
  // focused frame is the main frame.
  CefRefPtr<CefFrame> sub_frame() const { return sub_frame_; }

  bool IsValid() override { return true; }
  CefRefPtr<CefBrowserHost> GetHost() override { return host_; }
  bool CanGoBack() override { return false; }
  void GoBack() override {}
  bool CanGoForward() override { return false; }
  void GoForward() override {}
  bool IsLoading() override { return false; }
  void Reload() override {}
  void ReloadIgnoreCache() override {}
  void StopLoad() override {}
  int GetIdentifier() override { return identifier_; }
  // Browsers count as the same when their identifiers match, so two fakes built with one id count
  // as one browser. A null argument never matches.
  bool IsSame(CefRefPtr<CefBrowser> that) override {
    return that && that->GetIdentifier() == identifier_;
  }
  bool IsPopup() override { return false; }
  bool HasDocument() override { return true; }
  CefRefPtr<CefFrame> GetMainFrame() override { return main_frame_; }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return main_frame_; }
  CefRefPtr<CefFrame> GetFrameByIdentifier(const CefString&) override { return nullptr; }
  // Fixed at two, matching the main frame and the sub-frame.
  size_t GetFrameCount() override { return 2; }

 private:
  const int identifier_;
  const CefRefPtr<CefBrowserHost> host_;
  const CefRefPtr<CefFrame> main_frame_;
  const CefRefPtr<CefFrame> sub_frame_;
  IMPLEMENT_REFCOUNTING(FakeBrowser);
};

}  // namespace router_fakes

#endif  // CEF_TESTS_ROUTER_FAKES_H_
