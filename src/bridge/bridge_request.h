#ifndef TAVRIN_BRIDGE_BRIDGE_REQUEST_H_
#define TAVRIN_BRIDGE_BRIDGE_REQUEST_H_

#include <string>

#include "include/cef_values.h"

// A query's text read as a request: strict JSON (no trailing commas) whose
// top level is an object.
struct BridgeRequest {
  CefRefPtr<CefValue> root;  // keeps the parsed tree alive
  CefRefPtr<CefDictionaryValue> fields;
  std::string action;  // empty when missing or not a string
  std::string tab_id;  // likewise
};

// False for anything that is not such an object.
bool ParseBridgeRequest(const CefString& text, BridgeRequest& request);

#endif  // TAVRIN_BRIDGE_BRIDGE_REQUEST_H_
