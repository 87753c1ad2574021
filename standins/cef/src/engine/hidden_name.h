#ifndef CEF_SRC_ENGINE_HIDDEN_NAME_H_
#define CEF_SRC_ENGINE_HIDDEN_NAME_H_

#include <string>

namespace engine {

// |prefix| and 16 random hexadecimal digits: a name a page cannot guess, for
// what the runtime puts into pages and hides from them.
std::string HiddenName(const char* prefix);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_HIDDEN_NAME_H_
