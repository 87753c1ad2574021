/*
 * Turns an event dictionary into one script that dispatches it as a DOM CustomEvent, giving an
 * empty string when the event is null, invalid or yields no JSON.
 */
#include "bridge/ui_event_script.h"

#include "common/json_util.h"
#include "include/cef_parser.h"

namespace {
constexpr char kEventScriptPrefix[] =
    "window.dispatchEvent(new CustomEvent('tavrin-cef-event',{detail:";
constexpr char kEventScriptSuffix[] = "}));";
}  // namespace

std::string BuildUiEventScript(CefRefPtr<CefDictionaryValue> event) {
  if (!event || !event->IsValid()) return {};
  const std::string json = CefWriteJSON(DictionaryToValue(event), JSON_WRITER_DEFAULT).ToString();
  if (json.empty()) return {};
  return kEventScriptPrefix + json + kEventScriptSuffix;
}
