/*
 * Writes text as a JSON string, which a script can use as a quoted literal.
 */
#include "src/engine/script_literal.h"

#include "include/cef_parser.h"
#include "include/cef_values.h"

namespace engine {

std::string ScriptLiteral(const std::string& text) {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetString(text);
  return CefWriteJSON(value, JSON_WRITER_DEFAULT).ToString();
}

}  // namespace engine
