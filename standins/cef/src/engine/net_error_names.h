#ifndef CEF_SRC_ENGINE_NET_ERROR_NAMES_H_
#define CEF_SRC_ENGINE_NET_ERROR_NAMES_H_

#include <string>

#include "include/internal/cef_types_content.h"

// The error code of an engine's error text ("net::ERR_NAME_NOT_RESOLVED");
// ERR_FAILED for a name this runtime does not know.
cef_errorcode_t NetErrorCodeOf(const std::string& error_text);

#endif  // CEF_SRC_ENGINE_NET_ERROR_NAMES_H_
