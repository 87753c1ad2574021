#ifndef CEF_SRC_ENGINE_PAGE_DROP_TARGET_H_
#define CEF_SRC_ENGINE_PAGE_DROP_TARGET_H_

#include <ole2.h>

#include <memory>

namespace engine {

class EnginePage;

// A page's render widget registered as an OLE drop target, so that what
// another program drags over it reaches the page; revoked when this goes.
// UI thread, with OLE initialised on it.
class DropTargetRegistration {
 public:
  DropTargetRegistration(HWND window, std::weak_ptr<EnginePage> page);
  ~DropTargetRegistration();
  DropTargetRegistration(const DropTargetRegistration&) = delete;
  DropTargetRegistration& operator=(const DropTargetRegistration&) = delete;

 private:
  HWND window_;
  bool registered_ = false;
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_PAGE_DROP_TARGET_H_
