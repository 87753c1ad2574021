#ifndef TAVRIN_BRIDGE_PENDING_CONTEXT_REQUEST_H_
#define TAVRIN_BRIDGE_PENDING_CONTEXT_REQUEST_H_

#include <string>

#include "include/wrapper/cef_message_router.h"

// A page-context request waiting for its tab's answer, kept under a counter,
// "-" and the tab id.
struct PendingContextRequest {
  std::string tabId;
  CefRefPtr<CefMessageRouterBrowserSide::Callback> callback;
};

#endif  // TAVRIN_BRIDGE_PENDING_CONTEXT_REQUEST_H_
