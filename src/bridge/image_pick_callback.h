#ifndef TAVRIN_BRIDGE_IMAGE_PICK_CALLBACK_H_
#define TAVRIN_BRIDGE_IMAGE_PICK_CALLBACK_H_

#include <memory>
#include <vector>

#include "bridge/bridge_reply.h"
#include "include/cef_browser.h"

// Held by the image pick whose file dialog is open; the client keeps a weak
// reference to see whether one is.
struct OpenImagePick {};

// Answers the "chooseProfileImage" query when the runtime reports the file
// dialog closed. The query is answered exactly once: with the picture or a
// reason when the dialog closes, or "cancelled" when the runtime lets the
// callback go without closing the dialog, so the page never waits forever.
class ImagePickCallback : public CefRunFileDialogCallback {
 public:
  ImagePickCallback(CefRefPtr<BridgeCallback> callback, std::shared_ptr<OpenImagePick> open);
  // Answers "cancelled" when the query is still open; off the UI thread the
  // answer is posted there.
  ~ImagePickCallback() override;
  ImagePickCallback(const ImagePickCallback&) = delete;
  ImagePickCallback& operator=(const ImagePickCallback&) = delete;

  // UI thread.
  void OnFileDialogDismissed(const std::vector<CefString>& file_paths) override;

 private:
  // Answers with |answer| unless the query was answered already.
  void FinishImagePick(CefRefPtr<CefDictionaryValue> answer);

  CefRefPtr<BridgeCallback> callback_;
  std::shared_ptr<OpenImagePick> open_;
  IMPLEMENT_REFCOUNTING(ImagePickCallback);
};

#endif  // TAVRIN_BRIDGE_IMAGE_PICK_CALLBACK_H_
