/*
 * Runs a page dialog by first offering it to the client's JS dialog handler and, when the handler
 * declines, by showing a native box. DialogAnswer wraps the caller's completion so that it runs at
 * most once and is followed by OnDialogClosed. JSDialogCallbackImpl is the handler's hold on that
 * answer: if it is released unanswered, it declines in a posted task. AskHandler picks
 * OnBeforeUnloadDialog or OnJSDialog by dialog type, and disowns the callback when the handler
 * returns false.
 */
#include "src/page_dialog_runner.h"

#include <utility>

#include "include/cef_client.h"
#include "include/cef_parser.h"
#include "src/native_dialogs.h"
#include "src/runtime_tasks.h"

namespace {

// The page's origin as the boxes name it: "https://host[:port]", or the
// scheme alone for URLs without an origin ("file:").
std::wstring OriginOf(const std::string& url) {
  CefURLParts parts;
  // When the URL does not parse, the whole URL is put in the box's title.
  if (!CefParseURL(url, parts)) return CefString(url).ToWString();
  std::wstring origin = CefString(&parts.origin).ToWString();
  if (origin.empty()) return CefString(&parts.scheme).ToWString() + L":";
  if (origin.back() == L'/') origin.pop_back();
  return origin;
}

// The page's answer, given once, then the handler hears that the dialog
// closed.
class DialogAnswer : public CefBaseRefCounted {
 public:
  DialogAnswer(CefRefPtr<CefBrowser> browser, CefRefPtr<CefJSDialogHandler> handler,
               std::function<void(bool, const std::string&)> done)
      : browser_(browser), handler_(handler), done_(std::move(done)) {}

  void Give(bool accepted, const std::string& text) {
    if (!done_) return;
    // done_ is moved out and then cleared explicitly, because a moved-from std::function has no
    // guaranteed state. A Give that is reached again, even from inside done, finds done_ empty and
    // returns.
    std::function<void(bool, const std::string&)> done = std::move(done_);
    done_ = nullptr;
    done(accepted, text);
    // OnDialogClosed always follows the page's answer, and only on the first Give.
    if (handler_) handler_->OnDialogClosed(browser_);
  }
  bool given() const { return !done_; }

 private:
  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<CefJSDialogHandler> handler_;
  std::function<void(bool, const std::string&)> done_;
  IMPLEMENT_REFCOUNTING(DialogAnswer);
};

// The handler's way to answer; released unanswered, it declines.
class JSDialogCallbackImpl : public CefJSDialogCallback {
 public:
  explicit JSDialogCallbackImpl(CefRefPtr<DialogAnswer> answer) : answer_(answer) {}
  ~JSDialogCallbackImpl() override {
    // There is nothing to do when the handler declined or already answered. Posting the decline
    // makes done and OnDialogClosed run in a later runtime task, not inside the final release.
    if (!taken_ || answer_->given()) return;
    CefRefPtr<DialogAnswer> answer = answer_;
    PostRuntimeTask([answer] { answer->Give(false, ""); });
  }

  void Continue(bool success, const CefString& user_input) override {
    // A disowned callback ignores Continue, because the native box is the one that answers then.
    if (taken_) answer_->Give(success, user_input.ToString());
  }
  // The handler did not take the dialog: the callback means nothing.
  void Disown() { taken_ = false; }

 private:
  CefRefPtr<DialogAnswer> answer_;
  bool taken_ = true;
  IMPLEMENT_REFCOUNTING(JSDialogCallbackImpl);
};

// True when the handler took the dialog; |suppress| when it declined and
// silenced it.
bool AskHandler(CefRefPtr<CefBrowser> browser, CefRefPtr<CefJSDialogHandler> handler,
                const PageDialog& dialog, CefRefPtr<DialogAnswer> answer, bool* suppress) {
  if (!handler) return false;
  // The callback holds a reference to the answer, so the answer lives as long as the handler keeps
  // the callback.
  CefRefPtr<JSDialogCallbackImpl> callback = new JSDialogCallbackImpl(answer);
  bool taken = false;
  if (dialog.type == PageDialog::Type::kLeave) {
    taken = handler->OnBeforeUnloadDialog(browser, dialog.message, dialog.is_reload, callback.get());
  } else {
    const cef_jsdialog_type_t type = dialog.type == PageDialog::Type::kAlert   ? JSDIALOGTYPE_ALERT
                                     : dialog.type == PageDialog::Type::kConfirm ? JSDIALOGTYPE_CONFIRM
                                                                                  : JSDIALOGTYPE_PROMPT;
    // The handler sets suppress through this reference; RunPageDialog reads it only when the
    // handler returns false.
    taken = handler->OnJSDialog(browser, dialog.url, type, dialog.message, dialog.default_prompt,
                                callback.get(), *suppress);
  }
  // The callback is disowned before this function's reference drops, so its destructor posts no
  // decline for a dialog the native path answers.
  if (!taken) callback->Disown();
  return taken;
}

}  // namespace

void RunPageDialog(CefRefPtr<CefBrowser> browser, HWND owner, const PageDialog& dialog,
                   std::function<void(bool accepted, const std::string& text)> done) {
  CefRefPtr<CefClient> client = browser->GetHost()->GetClient();
  CefRefPtr<CefJSDialogHandler> handler = client ? client->GetJSDialogHandler() : nullptr;
  CefRefPtr<DialogAnswer> answer = new DialogAnswer(browser, handler, std::move(done));
  bool suppress = false;
  if (AskHandler(browser, handler, dialog, answer, &suppress)) return;
  // A declined and suppressed dialog is answered as cancelled, with no box shown.
  if (suppress) {
    answer->Give(false, "");
    return;
  }
  const std::wstring origin = OriginOf(dialog.url);
  const std::wstring message = CefString(dialog.message).ToWString();
  switch (dialog.type) {
    case PageDialog::Type::kAlert:
      ShowMessageBox(owner, L"JavaScript Alert - " + origin, message, false);
      // An alert offers no choice, so it is answered as accepted once its box closes.
      answer->Give(true, "");
      break;
    case PageDialog::Type::kConfirm:
      answer->Give(ShowMessageBox(owner, L"JavaScript Confirm - " + origin, message, true), "");
      break;
    case PageDialog::Type::kPrompt: {
      const std::optional<std::wstring> text = ShowInputBox(
          owner, L"JavaScript Prompt - " + origin, message,
          CefString(dialog.default_prompt).ToWString());
      // A cancelled input box answers not accepted with empty text. OK with an empty field answers
      // accepted with "".
      answer->Give(text.has_value(), text ? CefString(*text).ToString() : "");
      break;
    }
    case PageDialog::Type::kLeave:
      // A leave prompt shows a fixed question chosen by is_reload, not the page's message.
      answer->Give(ShowMessageBox(owner, L"JavaScript Confirm - " + origin,
                                  dialog.is_reload ? L"Is it OK to reload this page?"
                                                   : L"Is it OK to leave this page?",
                                  true),
                   "");
      break;
  }
}
