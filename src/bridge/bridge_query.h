#ifndef TAVRIN_BRIDGE_BRIDGE_QUERY_H_
#define TAVRIN_BRIDGE_BRIDGE_QUERY_H_

#include "bridge/bridge_reply.h"
#include "bridge/bridge_request.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"

// What an action gets: the request, who sent it and the callback that it
// must answer before it returns or keep for a later answer.
struct BridgeQuery {
  const BridgeRequest& request;
  CefRefPtr<CefBrowser> browser;
  CefRefPtr<CefFrame> frame;
  CefRefPtr<BridgeCallback> callback;
};

#endif  // TAVRIN_BRIDGE_BRIDGE_QUERY_H_
