#ifndef TAVRIN_COMMON_TEXT_CHECKS_H_
#define TAVRIN_COMMON_TEXT_CHECKS_H_

#include <string_view>

// 1 to 128 bytes, each an ASCII letter or digit, "-" or "_".
bool IsValidTabId(std::string_view id);

// 1 to 64 bytes without control characters (below 32, or 127); UTF-8 passes.
bool IsPrintableToken(std::string_view text);

#endif  // TAVRIN_COMMON_TEXT_CHECKS_H_
