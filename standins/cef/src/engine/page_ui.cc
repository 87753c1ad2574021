/*
 * Builds the script that reports a page's context menus: the script text, called with its
 * binding's hidden name written as a JSON string literal.
 */
#include "src/engine/page_ui.h"

#include "engine/page_ui_script.h"
#include "include/cef_parser.h"
#include "src/engine/hidden_name.h"

namespace engine {

const std::string& PageUiBinding() {
  static const std::string binding = HiddenName("__tavrinUi");
  return binding;
}

std::string PageUiScript() {
  CefRefPtr<CefValue> name = CefValue::Create();
  name->SetString(PageUiBinding());
  return std::string(kPageUiScript) + "(" + CefWriteJSON(name, JSON_WRITER_DEFAULT).ToString() +
         ");";
}

}  // namespace engine
