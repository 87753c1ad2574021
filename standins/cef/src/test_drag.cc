#include <string>
#include <vector>

#include "include/cef_client.h"
#include "include/test/cef_test_handlers.h"
#include "src/test_handlers_state.h"

namespace {

// Read-only drag data made from a test's description.
class DragDataImpl : public CefDragData {
 public:
  explicit DragDataImpl(const cef_test::DragDescription& drag) : drag_(drag) {}

  bool IsReadOnly() override { return true; }
  bool IsLink() override { return !drag_.link_url.empty(); }
  bool IsFragment() override { return !drag_.fragment_text.empty(); }
  bool IsFile() override { return !drag_.file_paths.empty(); }
  CefString GetLinkURL() override { return drag_.link_url; }
  CefString GetLinkTitle() override { return drag_.link_title; }
  CefString GetFragmentText() override { return drag_.fragment_text; }
  bool GetFileNames(std::vector<CefString>& names) override { return GetFilePaths(names); }
  bool GetFilePaths(std::vector<CefString>& paths) override {
    paths.assign(drag_.file_paths.begin(), drag_.file_paths.end());
    return !paths.empty();
  }

 private:
  const cef_test::DragDescription drag_;
  IMPLEMENT_REFCOUNTING(DragDataImpl);
};

CefRefPtr<CefDragHandler> DragHandlerOf(const CefRefPtr<CefBrowser>& browser) {
  CefRefPtr<CefClient> client = cef_internal::ClientOf(browser);
  return client ? client->GetDragHandler() : nullptr;
}

}  // namespace

namespace cef_test {

bool ReportDraggableRegions(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            const std::vector<CefDraggableRegion>& regions) {
  CefRefPtr<CefDragHandler> handler = DragHandlerOf(browser);
  if (!handler) return false;
  handler->OnDraggableRegionsChanged(browser, frame, regions);
  return true;
}

bool DragEnter(CefRefPtr<CefBrowser> browser, const DragDescription& drag,
               cef_drag_operations_mask_t mask) {
  CefRefPtr<CefDragHandler> handler = DragHandlerOf(browser);
  return handler && handler->OnDragEnter(browser, new DragDataImpl(drag), mask);
}

}  // namespace cef_test
