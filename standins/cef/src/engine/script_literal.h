#ifndef CEF_SRC_ENGINE_SCRIPT_LITERAL_H_
#define CEF_SRC_ENGINE_SCRIPT_LITERAL_H_

#include <string>

namespace engine {

// |text| as a script's string literal (JSON), whatever characters it holds.
std::string ScriptLiteral(const std::string& text);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_SCRIPT_LITERAL_H_
