#ifndef TAVRIN_BRIDGE_ROUTER_CONFIG_H_
#define TAVRIN_BRIDGE_ROUTER_CONFIG_H_

#include "include/wrapper/cef_message_router.h"

// The bridge's JavaScript names and message threshold. The browser side and
// the renderer side must be made from the same values.
inline CefMessageRouterConfig MakeBridgeRouterConfig() {
  CefMessageRouterConfig config;
  config.js_query_function = "cefQuery";
  config.js_cancel_function = "cefQueryCancel";
  config.message_size_threshold = 16384;
  return config;
}

#endif  // TAVRIN_BRIDGE_ROUTER_CONFIG_H_
