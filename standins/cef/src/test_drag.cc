/*
 * Test controls that hand draggable regions and drag entries to the browser client's drag handler;
 * without a handler both return false.
 */
#include <string>
#include <vector>

#include "include/cef_client.h"
#include "include/test/cef_test_handlers.h"
#include "src/drag_data_impl.h"
#include "src/test_handlers_state.h"

namespace {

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
  // The result is the handler's answer, with drag data built from the description's link, fragment
  // and file fields.
  CefRefPtr<CefDragHandler> handler = DragHandlerOf(browser);
  return handler &&
         handler->OnDragEnter(browser,
                              CreateDragData({drag.link_url, drag.link_title, drag.fragment_text,
                                              drag.file_paths}),
                              mask);
}

}  // namespace cef_test
