#ifndef CEF_SRC_RESPONSE_HEAD_H_
#define CEF_SRC_RESPONSE_HEAD_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cef_internal {

// The status line and headers of an answer, and the URL that gave it.
struct ResponseHead {
  int status = 0;
  std::string status_text;
  // In the order received, names as the server wrote them.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string url;

  // The value of the first header named |name| in any case.
  std::optional<std::string> Find(std::string_view name) const;
};

// The "Name: value" lines of a raw header block (lines end with CRLF or
// LF); the status line and lines without a colon are skipped, blanks around
// names and values dropped.
std::vector<std::pair<std::string, std::string>> ParseHeaderLines(std::string_view raw);

// The media type and charset of a Content-Type value, both in lower case:
// "text/html; charset=UTF-8" gives "text/html" and "utf-8".
std::pair<std::string, std::string> SplitContentType(std::string_view value);

// The scheme (lower case) and realm of the first challenge in a
// WWW-Authenticate or Proxy-Authenticate value: `Basic realm="a b"` gives
// "basic" and "a b".
std::pair<std::string, std::string> ParseAuthChallenge(std::string_view value);

}  // namespace cef_internal

#endif  // CEF_SRC_RESPONSE_HEAD_H_
