/*
 * Drives the test helpers' media-access requests and permission prompts into a HandlerClient whose
 * permission handler is a fake that records each call's arguments, keeps its callback and, when a
 * test sets it up, answers inside the call. The tests then read the shared answer objects. They
 * check whether the request was handled and answered, and that only the first answer counts while
 * later ones are counted as ignored. They also cover late answers, callbacks dropped unanswered,
 * and prompt dismissals, which are expected only after the prompt call has returned and only for
 * prompts the handler took.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "handler_test_client.h"
#include "include/test/cef_test_handlers.h"

namespace {

// Answers permission requests as a test says; keeps the callbacks for later
// answers.
class FakePermissionHandler : public CefPermissionHandler {
 public:
  // The answer object's handled flag follows the returned take value. The callback is kept whether
  // or not answer_media answers now, so a test can answer later or drop it.
  bool OnRequestMediaAccessPermission(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                      const CefString& origin, uint32_t requested,
                                      CefRefPtr<CefMediaAccessCallback> callback) override {
    media_frame = frame->GetIdentifier().ToString();
    media_origin = origin.ToString();
    media_requested = requested;
    media_callback = callback;
    if (answer_media) answer_media(*callback, requested);
    return take;
  }
  bool OnShowPermissionPrompt(CefRefPtr<CefBrowser>, uint64_t prompt_id, const CefString& origin,
                              uint32_t requested,
                              CefRefPtr<CefPermissionPromptCallback> callback) override {
    shown_prompt = prompt_id;
    prompt_origin = origin.ToString();
    prompt_requested = requested;
    prompt_callback = callback;
    // Answering here, inside the call, lets a test check that the dismissal for this prompt is not
    // delivered before the call returns.
    if (answer_prompt) callback->Continue(*answer_prompt);
    // Snapshot of the dismissal count at return. A prompt answered inside the call must still read
    // 0 here.
    dismissals_when_returning = dismissals.size();
    return take;
  }
  void OnDismissPermissionPrompt(CefRefPtr<CefBrowser>, uint64_t prompt_id,
                                 cef_permission_request_result_t result) override {
    // Recorded in arrival order. Tests expect exactly one entry per taken and answered prompt, and
    // none for prompts not taken or dropped unanswered.
    dismissals.emplace_back(prompt_id, result);
  }

  bool take = true;
  // Left empty, media requests stay pending until a test calls media_callback itself.
  std::function<void(CefMediaAccessCallback&, uint32_t)> answer_media;
  // Left empty, the prompt stays pending until a test calls prompt_callback.
  std::optional<cef_permission_request_result_t> answer_prompt;

  std::string media_frame;
  std::string media_origin;
  uint32_t media_requested = 0;
  CefRefPtr<CefMediaAccessCallback> media_callback;
  uint64_t shown_prompt = 0;
  std::string prompt_origin;
  uint32_t prompt_requested = 0;
  CefRefPtr<CefPermissionPromptCallback> prompt_callback;
  size_t dismissals_when_returning = 0;
  std::vector<std::pair<uint64_t, cef_permission_request_result_t>> dismissals;

 private:
  IMPLEMENT_REFCOUNTING(FakePermissionHandler);
};

constexpr uint32_t kCameraAndMicrophone =
    CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE | CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;

class PermissionControlTest : public testing::Test {
 protected:
  // Runs after the member initializers, so the browser already exists; the handler is wired in
  // before any request is made.
  void SetUp() override { client->permission = handler; }
  // Drops the references the handler holds to callbacks that tests left unanswered.
  void TearDown() override {
    handler->media_callback = nullptr;
    handler->prompt_callback = nullptr;
  }

  std::shared_ptr<const cef_test::MediaAccessAnswer> RequestMedia() {
    return cef_test::RequestMediaAccess(browser, browser->GetMainFrame(), "https://a.test",
                                        kCameraAndMicrophone);
  }
  std::shared_ptr<const cef_test::PermissionPromptAnswer> Prompt(uint64_t id = 7) {
    return cef_test::ShowPermissionPrompt(
        browser, id, "https://a.test",
        CEF_PERMISSION_TYPE_GEOLOCATION | CEF_PERMISSION_TYPE_NOTIFICATIONS);
  }

  CefRefPtr<FakePermissionHandler> handler = new FakePermissionHandler();
  CefRefPtr<HandlerClient> client = new HandlerClient();
  // Declared after client on purpose, because members initialize in declaration order and
  // BrowserWith needs the client built.
  CefRefPtr<CefBrowser> browser = BrowserWith(client);
};

// Each case answers twice inside the call. The first call decides the result, and the second is
// expected to be counted once in ignored_answers. For example, Continue then Cancel gives
// continued true, both device bits allowed and canceled false.
TEST_F(PermissionControlTest, MediaRequestAnsweredOnce) {
  struct Case {
    const char* name;
    std::function<void(CefMediaAccessCallback&, uint32_t)> answer;
    bool continued;
    uint32_t allowed;
    bool canceled;
  };
  const std::vector<Case> cases = {
      {"continue",
       [](CefMediaAccessCallback& c, uint32_t requested) {
         c.Continue(requested);
         c.Cancel();
       },
       true, kCameraAndMicrophone, false},
      {"cancel",
       [](CefMediaAccessCallback& c, uint32_t requested) {
         c.Cancel();
         c.Continue(requested);
       },
       false, 0, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    handler->answer_media = test.answer;
    const auto answer = RequestMedia();
    EXPECT_EQ(handler->media_frame, "main-1");
    EXPECT_EQ(handler->media_origin, "https://a.test");
    EXPECT_EQ(handler->media_requested, kCameraAndMicrophone);
    EXPECT_TRUE(answer->handled);
    EXPECT_TRUE(answer->answered);
    EXPECT_EQ(answer->continued, test.continued);
    EXPECT_EQ(answer->allowed_permissions, test.allowed);
    EXPECT_EQ(answer->canceled, test.canceled);
    EXPECT_EQ(answer->ignored_answers, 1);
  }
}

// With no answer_media, the request is handled but unanswered until the kept callback is used. A
// later answer is the first, so nothing is ignored.
TEST_F(PermissionControlTest, MediaAnswerMayComeLater) {
  const auto answer = RequestMedia();
  EXPECT_TRUE(answer->handled);
  EXPECT_FALSE(answer->answered);
  handler->media_callback->Continue(CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE);
  EXPECT_TRUE(answer->continued);
  EXPECT_EQ(answer->allowed_permissions,
            static_cast<uint32_t>(CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE));
  EXPECT_EQ(answer->ignored_answers, 0);
}

// Dropping the handler's kept callback without answering is what flips released_unanswered.
TEST_F(PermissionControlTest, MediaCallbackReleasedWithoutAnswer) {
  const auto answer = RequestMedia();
  EXPECT_FALSE(answer->released_unanswered);
  handler->media_callback = nullptr;
  EXPECT_TRUE(answer->released_unanswered);
  EXPECT_FALSE(answer->answered);
}

// A handler returning false and no handler at all both leave the request unhandled.
TEST_F(PermissionControlTest, MediaRequestNotHandled) {
  handler->take = false;
  EXPECT_FALSE(RequestMedia()->handled);
  client->permission = nullptr;
  const auto answer = RequestMedia();
  EXPECT_FALSE(answer->handled);
  EXPECT_FALSE(answer->answered);
}

TEST_F(PermissionControlTest, PromptAnsweredInsideTheCallIsDismissedAfterIt) {
  handler->answer_prompt = CEF_PERMISSION_RESULT_DENY;
  const auto answer = Prompt(7);
  EXPECT_EQ(handler->shown_prompt, 7u);
  EXPECT_EQ(handler->prompt_origin, "https://a.test");
  EXPECT_EQ(handler->prompt_requested, static_cast<uint32_t>(CEF_PERMISSION_TYPE_GEOLOCATION |
                                                             CEF_PERMISSION_TYPE_NOTIFICATIONS));
  EXPECT_TRUE(answer->handled);
  EXPECT_EQ(answer->result, CEF_PERMISSION_RESULT_DENY);
  EXPECT_EQ(handler->dismissals_when_returning, 0u);
  ASSERT_EQ(handler->dismissals.size(), 1u);
  EXPECT_EQ(handler->dismissals[0].first, 7u);
  EXPECT_EQ(handler->dismissals[0].second, CEF_PERMISSION_RESULT_DENY);

  // A second answer after the prompt was already answered and dismissed. It must not change the
  // result or cause another dismissal.
  handler->prompt_callback->Continue(CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(answer->result, CEF_PERMISSION_RESULT_DENY);
  EXPECT_EQ(answer->ignored_answers, 1);
  EXPECT_EQ(handler->dismissals.size(), 1u);
}

// A prompt answered after the call returns is dismissed once, with its own id.
TEST_F(PermissionControlTest, PromptAnsweredLater) {
  const auto answer = Prompt(8);
  EXPECT_FALSE(answer->result.has_value());
  EXPECT_TRUE(handler->dismissals.empty());
  handler->prompt_callback->Continue(CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(answer->result, CEF_PERMISSION_RESULT_ACCEPT);
  ASSERT_EQ(handler->dismissals.size(), 1u);
  EXPECT_EQ(handler->dismissals[0].first, 8u);
}

// An answer given by a handler that declines the prompt still sets the result, but no dismissal
// follows.
TEST_F(PermissionControlTest, PromptNotTakenHearsNoDismissal) {
  handler->take = false;
  handler->answer_prompt = CEF_PERMISSION_RESULT_ACCEPT;
  const auto answer = Prompt();
  EXPECT_FALSE(answer->handled);
  EXPECT_EQ(answer->result, CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_TRUE(handler->dismissals.empty());
}

// A prompt dropped without an answer reports released_unanswered and is never dismissed.
TEST_F(PermissionControlTest, PromptCallbackReleasedWithoutAnswer) {
  const auto answer = Prompt();
  handler->prompt_callback = nullptr;
  EXPECT_TRUE(answer->released_unanswered);
  EXPECT_TRUE(handler->dismissals.empty());
}

}  // namespace
