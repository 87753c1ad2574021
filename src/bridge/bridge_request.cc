/*
 * Parses query text as strict JSON, and only a top-level object fills |request|.
 */
#include "bridge/bridge_request.h"

#include "common/json_util.h"
#include "include/cef_parser.h"

bool ParseBridgeRequest(const CefString& text, BridgeRequest& request) {
  CefRefPtr<CefValue> root = CefParseJSON(text, JSON_PARSER_RFC);
  // A null or non-object result returns false and leaves |request| as it was.
  if (!root || root->GetType() != VTYPE_DICTIONARY) return false;
  request.root = root;
  request.fields = root->GetDictionary();
  request.action = GetDictString(request.fields, "action");
  request.tab_id = GetDictString(request.fields, "tabId");
  return true;
}
