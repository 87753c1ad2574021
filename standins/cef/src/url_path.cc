#include <algorithm>
#include <vector>

#include "url_canon.h"

namespace url_canon {
namespace {

// A dot may be written as "%2e" or "%2E"; such segments count as "." too.
std::string UnescapeDots(std::string_view segment) {
  std::string plain;
  for (size_t i = 0; i < segment.size(); ++i) {
    if (segment[i] == '%' && i + 2 < segment.size() && segment[i + 1] == '2' &&
        (segment[i + 2] == 'e' || segment[i + 2] == 'E')) {
      plain += '.';
      i += 2;
    } else {
      plain += segment[i];
    }
  }
  return plain;
}

}  // namespace

void AppendCanonicalPath(std::string_view path, std::string& out) {
  std::vector<std::string> segments;
  // The leading slash only opens the path; every later separator splits it.
  size_t start = (!path.empty() && (path[0] == '/' || path[0] == '\\')) ? 1 : 0;
  bool last = path.empty();
  if (last) segments.emplace_back();
  while (!last) {
    const size_t end = std::min(path.find_first_of("/\\", start), path.size());
    last = end == path.size();
    const std::string_view segment = path.substr(start, end - start);
    const std::string plain = UnescapeDots(segment);
    if (plain == "..") {
      if (!segments.empty()) segments.pop_back();
      if (last) segments.emplace_back();
    } else if (plain == ".") {
      if (last) segments.emplace_back();
    } else {
      std::string escaped;
      AppendEscaped(segment, EscapeSet::kPath, escaped);
      segments.push_back(std::move(escaped));
    }
    start = end + 1;
  }
  for (const std::string& segment : segments) {
    out += '/';
    out += segment;
  }
}

}  // namespace url_canon
