/*
 * Test helpers that act as the browser asking the client's permission handler for media access or
 * a permission prompt, and record how the handler answers. Each request makes a fresh answer
 * record shared by the caller and a callback object, so answers given after the helper returns
 * still reach whoever holds the returned pointer. A callback keeps the first answer, counts later
 * ones, and on destruction marks the record released unanswered if nothing came. For prompts the
 * dismissal notice waits until OnShowPermissionPrompt returns, because only then is it known
 * whether the handler took the prompt.
 */
#include <memory>
#include <utility>

#include "include/cef_client.h"
#include "include/test/cef_test_handlers.h"
#include "src/test_handlers_state.h"

namespace {

using cef_test::MediaAccessAnswer;
using cef_test::PermissionPromptAnswer;

CefRefPtr<CefPermissionHandler> PermissionHandlerOf(const CefRefPtr<CefBrowser>& browser) {
  CefRefPtr<CefClient> client = cef_internal::ClientOf(browser);
  // Null when the browser yields no client or the client supplies no permission handler; callers
  // then skip the request.
  return client ? client->GetPermissionHandler() : nullptr;
}

// Records the first answer to a media request; later ones are counted and
// ignored.
class MediaAccessCallbackImpl : public CefMediaAccessCallback {
 public:
  explicit MediaAccessCallbackImpl(std::shared_ptr<MediaAccessAnswer> answer)
      : answer_(std::move(answer)) {}
  // Runs when the last reference goes, so a handler that drops the callback without answering
  // leaves this mark.
  ~MediaAccessCallbackImpl() override {
    if (!answer_->answered) answer_->released_unanswered = true;
  }

  void Continue(uint32_t allowed_permissions) override {
    if (!Answer()) return;
    answer_->continued = true;
    answer_->allowed_permissions = allowed_permissions;
  }
  void Cancel() override {
    if (Answer()) answer_->canceled = true;
  }

 private:
  // The shared answered flag makes the first of Continue or Cancel win; e.g. Cancel after
  // Continue(3) leaves continued with 3 allowed and ignored_answers at 1.
  bool Answer() {
    if (answer_->answered) {
      ++answer_->ignored_answers;
      return false;
    }
    answer_->answered = true;
    return true;
  }

  const std::shared_ptr<MediaAccessAnswer> answer_;
  IMPLEMENT_REFCOUNTING(MediaAccessCallbackImpl);
};

// Records the first answer to a prompt and tells the handler the prompt has
// ended; later answers are counted and ignored.
class PermissionPromptCallbackImpl : public CefPermissionPromptCallback {
 public:
  PermissionPromptCallbackImpl(CefRefPtr<CefBrowser> browser, uint64_t prompt_id,
                               std::shared_ptr<PermissionPromptAnswer> answer)
      : browser_(std::move(browser)), prompt_id_(prompt_id), answer_(std::move(answer)) {}
  ~PermissionPromptCallbackImpl() override {
    if (!answer_->result) answer_->released_unanswered = true;
  }

  void Continue(cef_permission_request_result_t result) override {
    if (answer_->result) {
      ++answer_->ignored_answers;
      return;
    }
    answer_->result = result;
    // Inside the handler call the handled flag is not yet set, so the notice waits for
    // HandlerCallEnded; an answer given later is announced at once.
    if (!in_handler_call_) NotifyDismissed();
  }

  // OnShowPermissionPrompt has returned: an answer given inside it is now
  // followed by the dismissal.
  void HandlerCallEnded() {
    in_handler_call_ = false;
    if (answer_->result) NotifyDismissed();
  }

 private:
  // Only a prompt that the handler took hears of its end.
  void NotifyDismissed() {
    CefRefPtr<CefPermissionHandler> handler = PermissionHandlerOf(browser_);
    if (handler && answer_->handled) {
      handler->OnDismissPermissionPrompt(browser_, prompt_id_, *answer_->result);
    }
  }

  // True from construction until ShowPermissionPrompt reports that the handler call has returned.
  bool in_handler_call_ = true;
  const CefRefPtr<CefBrowser> browser_;
  const uint64_t prompt_id_;
  const std::shared_ptr<PermissionPromptAnswer> answer_;
  IMPLEMENT_REFCOUNTING(PermissionPromptCallbackImpl);
};

}  // namespace

namespace cef_test {

std::shared_ptr<const MediaAccessAnswer> RequestMediaAccess(CefRefPtr<CefBrowser> browser,
                                                            CefRefPtr<CefFrame> frame,
                                                            const std::string& origin,
                                                            uint32_t requested_permissions) {
  auto answer = std::make_shared<MediaAccessAnswer>();
  CefRefPtr<CefPermissionHandler> handler = PermissionHandlerOf(browser);
  // With no handler the fresh record is returned as it was made.
  if (!handler) return answer;
  answer->handled = handler->OnRequestMediaAccessPermission(
      browser, frame, origin, requested_permissions, new MediaAccessCallbackImpl(answer));
  return answer;
}

std::shared_ptr<const PermissionPromptAnswer> ShowPermissionPrompt(CefRefPtr<CefBrowser> browser,
                                                                   uint64_t prompt_id,
                                                                   const std::string& origin,
                                                                   uint32_t requested_permissions) {
  auto answer = std::make_shared<PermissionPromptAnswer>();
  CefRefPtr<CefPermissionHandler> handler = PermissionHandlerOf(browser);
  if (!handler) return answer;
  // Held by reference so the callback outlives the handler call even if the handler releases it,
  // since HandlerCallEnded still has to run.
  CefRefPtr<PermissionPromptCallbackImpl> callback =
      new PermissionPromptCallbackImpl(browser, prompt_id, answer);
  answer->handled =
      handler->OnShowPermissionPrompt(browser, prompt_id, origin, requested_permissions, callback);
  // Must follow the assignment to handled, which NotifyDismissed checks.
  callback->HandlerCallEnded();
  return answer;
}

}  // namespace cef_test
