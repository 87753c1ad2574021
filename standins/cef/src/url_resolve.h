#ifndef CEF_SRC_URL_RESOLVE_H_
#define CEF_SRC_URL_RESOLVE_H_

#include <string>

namespace cef_internal {

// The canonical absolute URL that a redirect's Location |location| names,
// read relative to |base| (a canonical http or https URL) when it is not
// absolute itself; empty when it names no valid URL.
std::string ResolveRedirectLocation(const std::string& base, const std::string& location);

}  // namespace cef_internal

#endif  // CEF_SRC_URL_RESOLVE_H_
