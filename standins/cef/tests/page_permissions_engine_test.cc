// A page's permission requests in the engine: asked of the application's
// permission handler with CEF's bits and the page's origin before the page
// gets an answer, and granted by the engine exactly as the handler allowed.

#include <functional>

#include "include/cef_permission_handler.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::EngineTest;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using engine_test::Only;

// A client whose permission handler logs each request and answers it as the
// test says: allowed bits for media, accept or deny for prompts.
class PermissionClient : public views_test::TestClient, public CefPermissionHandler {
 public:
  explicit PermissionClient(std::vector<std::string>* log) : TestClient(log), log_(log) {}

  std::function<uint32_t(uint32_t)> allow_media = [](uint32_t) { return 0u; };
  bool accept_prompts = false;
  bool take_requests = true;

  CefRefPtr<CefPermissionHandler> GetPermissionHandler() override { return this; }

  bool OnRequestMediaAccessPermission(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                      const CefString& origin, uint32_t requested,
                                      CefRefPtr<CefMediaAccessCallback> callback) override {
    log_->push_back("media " + origin.ToString() + " " + std::to_string(requested) +
                    (frame->IsMain() ? " main" : " sub"));
    if (!take_requests) return false;
    const uint32_t allowed = allow_media(requested);
    if (allowed) {
      callback->Continue(allowed);
    } else {
      callback->Cancel();
    }
    return true;
  }
  bool OnShowPermissionPrompt(CefRefPtr<CefBrowser>, uint64_t, const CefString& origin,
                              uint32_t requested,
                              CefRefPtr<CefPermissionPromptCallback> callback) override {
    log_->push_back("prompt " + origin.ToString() + " " + std::to_string(requested));
    if (!take_requests) return false;
    callback->Continue(accept_prompts ? CEF_PERMISSION_RESULT_ACCEPT : CEF_PERMISSION_RESULT_DENY);
    return true;
  }
  void OnDismissPermissionPrompt(CefRefPtr<CefBrowser>, uint64_t,
                                 cef_permission_request_result_t result) override {
    log_->push_back("dismissed " + std::to_string(result));
  }

 private:
  std::vector<std::string>* log_;
};

class PermissionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    permissions = new PermissionClient(&log);
  }

  CefRefPtr<CefBrowser> OpenPermissionsPage() {
    CefRefPtr<CefBrowser> browser =
        OpenBrowser(FixtureUrl("/permissions.html"), CefSize(800, 600), permissions);
    EXPECT_TRUE(WaitForLoad(browser));
    return browser;
  }

  // The permission and media requests the handler was asked, in order.
  std::vector<std::string> Asked() { return Only(log, {"prompt ", "media "}); }

  std::string Origin() { return FixtureUrl("/"); }

  CefRefPtr<PermissionClient> permissions;
};

// How a page asks for a permission, and how it sees the answer.
struct Request {
  const char* what;
  const char* script;  // a promise of what the page got
  std::string asked;   // the request as the handler sees it: "prompt BITS" or "media BITS"
  const char* denied;
  const char* granted;
};

const Request kRequests[] = {
    {"geolocation",
     "new Promise((done) => navigator.geolocation.getCurrentPosition(() => done('position'), "
     "(error) => done(error.code === 1 ? 'denied' : navigator.permissions.query("
     "{name: 'geolocation'}).then((s) => s.state)), {timeout: 1}))",
     "prompt 256", "\"denied\"", "\"granted\""},
    {"notifications", "Notification.requestPermission()", "prompt 32768", "\"denied\"",
     "\"granted\""},
    {"clipboard",
     "navigator.clipboard.readText().then(() => 'granted', () => "
     "navigator.permissions.query({name: 'clipboard-read'}).then((s) => s.state))",
     "prompt 16", "\"denied\"", "\"granted\""},
    {"MIDI with system exclusive messages",
     "navigator.requestMIDIAccess({sysex: true}).then(() => 'granted', (e) => "
     "navigator.permissions.query({name: 'midi', sysex: true}).then((s) => s.state))",
     "prompt 8192", "\"denied\"", "\"granted\""},
    {"camera",
     "navigator.mediaDevices.getUserMedia({video: true}).then((s) => s.getVideoTracks().length, "
     "(e) => e.name)",
     "media 2", "\"NotAllowedError\"", "1"},
    {"microphone",
     "navigator.mediaDevices.getUserMedia({audio: true}).then((s) => s.getAudioTracks().length, "
     "(e) => e.name)",
     "media 1", "\"NotAllowedError\"", "1"},
    {"screen capture",
     "navigator.mediaDevices.getDisplayMedia({video: true}).then("
     "(s) => s.getVideoTracks().length, (e) => e.name)",
     "media 8", "\"NotAllowedError\"", "1"},
};

TEST_F(PermissionTest, EachRequestIsAskedOfTheHandlerAndAnsweredAsItDecided) {
  CefRefPtr<CefBrowser> browser = OpenPermissionsPage();
  for (const Request& request : kRequests) {
    SCOPED_TRACE(request.what);
    log.clear();
    permissions->accept_prompts = false;
    permissions->allow_media = [](uint32_t) { return 0u; };
    EXPECT_EQ(Evaluate(browser, request.script), request.denied);
    const std::string asked = request.asked.substr(0, request.asked.find(' ')) + " " + Origin() +
                              request.asked.substr(request.asked.find(' '));
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0].rfind(asked, 0), 0u) << Asked()[0];
    const bool prompt = request.asked.rfind("prompt", 0) == 0;
    // A prompt the handler took hears that it ended, with the answer.
    if (prompt) {
      EXPECT_EQ(Only(log, {"dismissed"}), std::vector<std::string>{"dismissed 1"});
    }

    log.clear();
    permissions->accept_prompts = true;
    permissions->allow_media = [](uint32_t requested) { return requested; };
    EXPECT_EQ(Evaluate(browser, request.script), request.granted);
    EXPECT_EQ(Asked().size(), 1u);
    if (prompt) {
      EXPECT_EQ(Only(log, {"dismissed"}), std::vector<std::string>{"dismissed 0"});
    }
  }
}

TEST_F(PermissionTest, MediaIsGrantedOnlyAsFarAsTheHandlerAllowed) {
  CefRefPtr<CefBrowser> browser = OpenPermissionsPage();
  // The script at the top of the page asked first, and got no camera.
  EXPECT_EQ(Evaluate(browser, "window.early"), "\"NotAllowedError\"");
  EXPECT_EQ(Asked(), std::vector<std::string>{"media " + Origin() + " 2 main"});

  // Camera and microphone asked together, the camera alone allowed.
  log.clear();
  permissions->allow_media = [](uint32_t) { return uint32_t{CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE}; };
  EXPECT_EQ(Evaluate(browser,
                     "navigator.mediaDevices.getUserMedia({audio: true, video: true})"
                     ".then(() => 'both', (e) => e.name)"),
            "\"NotAllowedError\"");
  EXPECT_EQ(Asked(), std::vector<std::string>{"media " + Origin() + " 3 main"});
  EXPECT_EQ(Evaluate(browser,
                     "Promise.all(['camera', 'microphone'].map((name) => "
                     "navigator.permissions.query({name}).then((s) => s.state)))"),
            "[\"granted\",\"denied\"]");

  // The screen with its sound: the screen alone allowed is not enough.
  const char* screen_with_sound =
      "navigator.mediaDevices.getDisplayMedia({video: true, audio: true}).then((s) => "
      "[s.getVideoTracks().length, s.getAudioTracks().length, "
      "s.getTracks().every((t) => t.readyState === 'live')], (e) => e.name)";
  log.clear();
  permissions->allow_media = [](uint32_t) {
    return uint32_t{CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE};
  };
  EXPECT_EQ(Evaluate(browser, screen_with_sound), "\"NotAllowedError\"");
  EXPECT_EQ(Asked(), std::vector<std::string>{"media " + Origin() + " 12 main"});
  permissions->allow_media = [](uint32_t requested) { return requested; };
  EXPECT_EQ(Evaluate(browser, screen_with_sound), "[1,1,true]");
}

TEST_F(PermissionTest, WhatTheHandlerDoesNotTakeIsDenied) {
  permissions->take_requests = false;
  CefRefPtr<CefBrowser> browser = OpenPermissionsPage();
  EXPECT_EQ(Evaluate(browser, "window.early"), "\"NotAllowedError\"");
  EXPECT_EQ(Evaluate(browser, "Notification.requestPermission()"), "\"denied\"");
  EXPECT_EQ(Asked().size(), 2u);
}

TEST_F(PermissionTest, APageAllowedItsPositionHearsThatThereIsNone) {
  permissions->accept_prompts = true;
  CefRefPtr<CefBrowser> browser = OpenPermissionsPage();
  ASSERT_EQ(Evaluate(browser, "window.early"), "\"NotAllowedError\"");
  log.clear();
  // No time-out: the answer must come by itself (2: the position is unavailable).
  EXPECT_EQ(Evaluate(browser,
                     "new Promise((done) => navigator.geolocation.getCurrentPosition("
                     "() => done('position'), (error) => done(error.code)))"),
            "2");
  EXPECT_EQ(Asked(), std::vector<std::string>{"prompt " + Origin() + " 256"});
}

TEST_F(PermissionTest, NoFrameOrOtherWayGetsMoreThanTheHandlerAllowed) {
  CefRefPtr<CefBrowser> browser = OpenPermissionsPage();
  // What the handler has not allowed, the engine denies.
  EXPECT_EQ(Evaluate(browser,
                     "Promise.all(['geolocation', 'notifications', 'camera', 'microphone', "
                     "'clipboard-read'].map((name) => "
                     "navigator.permissions.query({name}).then((s) => s.state)))"),
            "[\"denied\",\"denied\",\"denied\",\"denied\",\"denied\"]");

  permissions->accept_prompts = true;
  const char* geolocation =
      "new Promise((done) => navigator.geolocation.getCurrentPosition(() => done('position'), "
      "(error) => done(error.code === 1 ? 'denied' : 'not denied'), {timeout: 1}))";
  ASSERT_EQ(Evaluate(browser, geolocation), "\"not denied\"");

  // A frame of another origin, which the page did not let use its location,
  // is refused without asking.
  log.clear();
  CefRefPtr<CefFrame> other =
      browser->GetFrameByIdentifier(std::to_string(browser->GetIdentifier()) + "-1");
  ASSERT_TRUE(other);
  EXPECT_EQ(Evaluate(browser, geolocation, other), "\"denied\"");
  EXPECT_TRUE(Asked().empty()) << testing::PrintToString(Asked());

  // A frame the page makes itself asks for the page's origin, and gets what
  // the handler allowed.
  permissions->accept_prompts = false;
  EXPECT_EQ(Evaluate(browser,
                     "(() => { const frame = document.createElement('iframe'); "
                     "document.body.append(frame); const w = frame.contentWindow; "
                     "return Promise.all([w.Notification.requestPermission(), "
                     "w.navigator.mediaDevices.getUserMedia({audio: true}).then(() => 'audio', "
                     "(e) => e.name)]); })()"),
            "[\"denied\",\"NotAllowedError\"]");
  EXPECT_EQ(Asked(), (std::vector<std::string>{"prompt " + Origin() + " 32768",
                                               "media " + Origin() + " 1 sub"}));
}

}  // namespace
