/*
 * Builds the runtime's page script: the script text, called with the watcher binding's hidden name
 * written as a JSON string literal, for the runtime's own world.
 */
#include "src/engine/page_watcher.h"

#include "engine/page_watcher_script.h"
#include "include/cef_parser.h"
#include "src/engine/hidden_name.h"

namespace engine {

const std::string& PageWatcherBinding() {
  static const std::string binding = HiddenName("__tavrinPage");
  return binding;
}

std::string PageWatcherScript() {
  CefRefPtr<CefValue> name = CefValue::Create();
  name->SetString(PageWatcherBinding());
  return std::string(kPageWatcherScript) + "(" +
         CefWriteJSON(name, JSON_WRITER_DEFAULT).ToString() + ");";
}

}  // namespace engine
