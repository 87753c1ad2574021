#ifndef CEF_SRC_BASE64_DECODE_H_
#define CEF_SRC_BASE64_DECODE_H_

#include <optional>
#include <string>
#include <string_view>

// Decodes standard Base64 with or without padding; nothing when |text| is
// not Base64.
std::optional<std::string> Base64Decode(std::string_view text);

#endif  // CEF_SRC_BASE64_DECODE_H_
