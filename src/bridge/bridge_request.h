#ifndef TAVRIN_BRIDGE_BRIDGE_REQUEST_H_
#define TAVRIN_BRIDGE_BRIDGE_REQUEST_H_

#include <cstddef>
#include <string>

#include "include/cef_values.h"

// The longest request text taken, in UTF-16 units: the length of the
// router's text, read without converting it. The longest requests that the
// system's own pages send come to about 1.6 million units: a
// "deliverAiResult" whose 262,144 bytes of result are all control
// characters, each written as \u00XX (six units), and the collector's
// snapshot at its bounds, 220,544 UTF-16 units in all, at most six each
// once written as JSON (1.33 million). A page can send hundreds of
// megabytes; parsing them would hold the UI thread, and every page with it,
// for many seconds, so longer texts are refused unread.
inline constexpr size_t kMaxBridgeRequestUnits = 4 * 1024 * 1024;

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
