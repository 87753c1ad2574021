// The interface page's view of the remembered permission decisions.

#include "browser/tavrin_handler.h"
#include "common/json_util.h"
#include "common/url_util.h"

namespace {

constexpr size_t kMaxClearedOriginBytes = 2048;

}  // namespace

void TavrinHandler::ActionListPermissions(const BridgeQuery& query) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  for (const auto& [key, decision] : sitePermissions) {
    // An origin may hold "|" itself; the kind never does.
    const size_t separator = key.rfind('|');
    if (separator == std::string::npos) continue;
    CefRefPtr<CefDictionaryValue> entry = CefDictionaryValue::Create();
    entry->SetString("origin", key.substr(0, separator));
    entry->SetString("permission", key.substr(separator + 1));
    entry->SetString("decision", decision);
    list->SetDictionary(list->GetSize(), entry);
  }
  ReplyJson(query.callback, list);
}

void TavrinHandler::ActionRespondToPermission(const BridgeQuery& query) {
  // Prompts are answered in their message box only.
  CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
  answer->SetBool("ok", false);
  answer->SetString("reason", "no-pending-request");
  ReplyJson(query.callback, answer);
}

void TavrinHandler::ActionClearPermissionsForOrigin(const BridgeQuery& query) {
  const std::string origin = GetDictString(query.request.fields, "origin");
  if (!IsHttpUrl(origin) || origin.size() > kMaxClearedOriginBytes) {
    ReplyStatus(query.callback, false);
    return;
  }
  // Byte for byte: the origin as the page wrote it, followed by "|".
  const std::string prefix = origin + "|";
  // Nothing is cleared while the decisions' file cannot be read.
  const bool cleared = ChangeSitePermissions([&](SitePermissionMap& map) {
    auto entry = map.lower_bound(prefix);
    while (entry != map.end() && entry->first.starts_with(prefix)) entry = map.erase(entry);
  });
  ReplyStatus(query.callback, cleared);
}

void TavrinHandler::ActionClearPermissions(const BridgeQuery& query) {
  ReplyStatus(query.callback, ChangeSitePermissions([](SitePermissionMap& map) { map.clear(); }));
}
