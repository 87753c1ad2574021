// "chooseProfileImage": the user picks a profile picture in the system's
// open-file dialog, and the interface page gets it as a data URL.

#include <memory>
#include <vector>

#include "bridge/image_pick.h"
#include "bridge/image_pick_callback.h"
#include "browser/tavrin_handler.h"

void TavrinHandler::ActionChooseProfileImage(const BridgeQuery& query) {
  // One dialog at a time: a second pick while one is open is answered at
  // once, and the open one goes on.
  if (!openImagePick.expired()) {
    ReplyJson(query.callback, ImagePickCancelled());
    return;
  }
  auto open = std::make_shared<OpenImagePick>();
  openImagePick = open;
  const std::vector<CefString> filters = {"Images|.png;.jpg;.jpeg;.webp"};
  query.browser->GetHost()->RunFileDialog(FILE_DIALOG_OPEN, "Profil fotoğrafı seç", CefString(),
                                          filters,
                                          new ImagePickCallback(query.callback, std::move(open)));
}
