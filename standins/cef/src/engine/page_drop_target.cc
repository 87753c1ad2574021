#include "src/engine/page_drop_target.h"

#include <utility>

#include "include/cef_client.h"
#include "src/browser_impl.h"
#include "src/com_object.h"
#include "src/engine/dropped_data.h"
#include "src/engine/engine_page.h"

namespace engine {

namespace {

// The operations an OLE drag allows, as CEF's mask.
int OperationsOf(DWORD effects) {
  int operations = DRAG_OPERATION_NONE;
  if (effects & DROPEFFECT_COPY) operations |= DRAG_OPERATION_COPY;
  if (effects & DROPEFFECT_LINK) operations |= DRAG_OPERATION_LINK;
  if (effects & DROPEFFECT_MOVE) operations |= DRAG_OPERATION_MOVE;
  return operations;
}

// The effect the drag source is told: a copy when it allows one, else a
// link, else a move (the page's own choice is not reported back).
DWORD EffectOf(DWORD allowed) {
  for (DWORD effect : {DROPEFFECT_COPY, DROPEFFECT_LINK, DROPEFFECT_MOVE}) {
    if (allowed & effect) return effect;
  }
  return DROPEFFECT_NONE;
}

// Asks the client's drag handler about a drag entering the page's browser;
// true refuses it.
bool Refused(BrowserImpl* browser, DragContents contents, int operations) {
  CefRefPtr<CefClient> client = browser->GetClient();
  CefRefPtr<CefDragHandler> handler = client ? client->GetDragHandler() : nullptr;
  return handler && handler->OnDragEnter(browser, CreateDragData(std::move(contents)),
                                         static_cast<cef_drag_operations_mask_t>(operations));
}

// The page's drop target: each drag the client's handler lets in is handed
// to the page as the engine's drag events, which run the page's drag and
// drop handlers or, for a drop the page leaves alone, the engine's own
// handling (a dropped link or file is opened).
class PageDropTarget final : public ComObject<IDropTarget> {
 public:
  explicit PageDropTarget(std::weak_ptr<EnginePage> page) : page_(std::move(page)) {}

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                      DWORD* effect) override {
    entered_ = false;
    std::shared_ptr<EnginePage> page = page_.lock();
    if (!page || !data || !effect) return E_UNEXPECTED;
    contents_ = ReadDroppedData(data);
    operations_ = OperationsOf(*effect);
    if (Refused(page->browser(), contents_, operations_)) {
      *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    entered_ = true;
    page->SendDrag("dragEnter", point, contents_, operations_, keys);
    *effect = EffectOf(*effect);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override {
    std::shared_ptr<EnginePage> page = page_.lock();
    if (!effect) return E_POINTER;
    if (!page || !entered_) {
      *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    page->SendDrag("dragOver", point, contents_, operations_, keys);
    last_point_ = point;
    *effect = EffectOf(*effect);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE DragLeave() override {
    std::shared_ptr<EnginePage> page = page_.lock();
    if (page && entered_) page->SendDrag("dragCancel", last_point_, contents_, operations_, 0);
    entered_ = false;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD keys, POINTL point, DWORD* effect) override {
    std::shared_ptr<EnginePage> page = page_.lock();
    if (!effect) return E_POINTER;
    if (!page || !entered_) {
      *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    entered_ = false;
    page->SendDrag("drop", point, contents_, operations_, keys);
    *effect = EffectOf(*effect);
    return S_OK;
  }

 private:
  ~PageDropTarget() = default;

  std::weak_ptr<EnginePage> page_;
  DragContents contents_;
  int operations_ = DRAG_OPERATION_NONE;
  bool entered_ = false;  // the client let the drag in: the page is told of it
  POINTL last_point_{};
};

}  // namespace

DropTargetRegistration::DropTargetRegistration(HWND window, std::weak_ptr<EnginePage> page)
    : window_(window) {
  IDropTarget* target = new PageDropTarget(std::move(page));
  // OLE keeps its own reference while the window is registered.
  registered_ = window_ && SUCCEEDED(RegisterDragDrop(window_, target));
  target->Release();
}

DropTargetRegistration::~DropTargetRegistration() {
  if (registered_) RevokeDragDrop(window_);
}

}  // namespace engine
