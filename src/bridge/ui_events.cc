// Events from native code to the interface page.

#include "browser/tavrin_handler.h"
#include "common/json_util.h"
#include "common/url_util.h"
#include "include/cef_parser.h"

namespace {
constexpr char kEventScriptPrefix[] = "window.dispatchEvent(new CustomEvent('tavrin-cef-event',{detail:";
constexpr char kEventScriptSuffix[] = "}));";
}  // namespace

void TavrinHandler::DispatchUiEvent(CefRefPtr<CefDictionaryValue> event) {
  CefRefPtr<CefBrowser> browser = uiBrowserView ? uiBrowserView->GetBrowser() : nullptr;
  CefRefPtr<CefFrame> frame = browser ? browser->GetMainFrame() : nullptr;
  if (!frame) return;
  const std::string json = CefWriteJSON(DictionaryToValue(event), JSON_WRITER_DEFAULT).ToString();
  // An event that cannot be written is dropped rather than sent as a broken script.
  if (json.empty()) return;
  frame->ExecuteJavaScript(kEventScriptPrefix + json + kEventScriptSuffix, frame->GetURL(), 0);
}

void TavrinHandler::NotifyExternalOpen(const std::string& url) {
  if (!IsExternallyOpenableUrl(url)) return;
  CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
  event->SetString("type", "external-open");
  event->SetString("url", url);
  DispatchUiEvent(event);
}
