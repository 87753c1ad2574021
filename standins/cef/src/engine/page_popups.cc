/*
 * Gives the popup page script its marker and spent-window name, then recognizes the page's prompts
 * by that marker and reads the JSON question that follows it.
 */
#include "src/engine/page_popups.h"

#include "engine/popup_page_script.h"
#include "include/cef_parser.h"
#include "src/engine/hidden_name.h"

namespace engine {
namespace {

const std::string& Marker() {
  static const std::string marker = HiddenName("__tavrinPopup") + ":";
  return marker;
}

const std::string& SpentWindowName() {
  static const std::string name = Marker() + "spent:";
  return name;
}

}  // namespace

std::string PopupPageScript() {
  CefRefPtr<CefDictionaryValue> config = CefDictionaryValue::Create();
  config->SetString("marker", Marker());
  config->SetString("spentWindowName", SpentWindowName());
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(config);
  return std::string(kPopupPageScript) + "(" + CefWriteJSON(value, JSON_WRITER_DEFAULT).ToString() +
         ");";
}

bool IsPopupQuestion(const std::string& message, std::optional<PopupQuestion>* question) {
  // A message not prefixed by the marker is not the page script's, and |question| is left
  // untouched.
  if (message.rfind(Marker(), 0) != 0) return false;
  // From here on the prompt belongs to the script, so an unreadable question still returns true
  // with |question| empty.
  question->reset();
  CefRefPtr<CefValue> value = CefParseJSON(message.substr(Marker().size()), JSON_PARSER_RFC);
  if (!value || value->GetType() != VTYPE_DICTIONARY) return true;
  CefRefPtr<CefDictionaryValue> asked = value->GetDictionary();
  CefRefPtr<CefListValue> features = asked->GetList("features");
  if (asked->GetType("url") != VTYPE_STRING || !features) return true;
  PopupQuestion read{asked->GetString("url").ToString(), {}};
  // Each feature entry is read as a string, e.g. "width=300" or "noopener".
  for (size_t i = 0; i < features->GetSize(); ++i) {
    read.features.push_back(features->GetString(i).ToString());
  }
  *question = std::move(read);
  return true;
}

bool IsSpentWindow(const std::string& window_name) {
  // Spent names start with the marker plus "spent:", so any suffix after that still matches.
  return window_name.rfind(SpentWindowName(), 0) == 0;
}

}  // namespace engine
