/*
 * Answers the page's image-pick query once. When the dialog closes, the answer is built from the
 * chosen paths; if the callback is destroyed first, the destructor answers cancelled. callback_ is
 * cleared on the first answer, and both paths use it to tell whether an answer is still owed.
 */
#include "bridge/image_pick_callback.h"

#include <utility>

#include "bridge/image_pick.h"
#include "common/json_util.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"

namespace {

void AnswerCancelled(CefRefPtr<BridgeCallback> callback) {
  ReplyJson(callback, DictionaryToValue(ImagePickCancelled()));
}

}  // namespace

ImagePickCallback::ImagePickCallback(CefRefPtr<BridgeCallback> callback,
                                     std::shared_ptr<OpenImagePick> open)
    : callback_(std::move(callback)), open_(std::move(open)) {}

ImagePickCallback::~ImagePickCallback() {
  if (!callback_) return;
  if (CefCurrentlyOn(TID_UI)) {
    AnswerCancelled(callback_);
  } else {
    // The posted task holds its own reference to the callback, since this object is being
    // destroyed.
    CefPostTask(TID_UI, base::BindOnce(&AnswerCancelled, callback_));
  }
}

void ImagePickCallback::OnFileDialogDismissed(const std::vector<CefString>& file_paths) {
  CEF_REQUIRE_UI_THREAD();
  FinishImagePick(BuildImagePickAnswer(file_paths));
}

void ImagePickCallback::FinishImagePick(CefRefPtr<CefDictionaryValue> answer) {
  // Releasing open_ on every dismissal lets the client's weak reference see that no dialog is
  // open.
  open_.reset();
  if (!callback_) return;
  // std::exchange clears callback_ before replying, so a second dismissal or the destructor finds
  // nothing left to answer.
  ReplyJson(std::exchange(callback_, nullptr), DictionaryToValue(answer));
}
