#include "popover/site_permission_count.h"

#include "common/url_util.h"
#include "include/cef_parser.h"

namespace {

// The normalised origin of any http(s) URL, however long: NormalizeOrigin
// refuses long URLs, so it is given the parsed origin alone.
std::string PageOrigin(std::string_view page_url) {
  CefURLParts parts;
  if (page_url.empty() || !CefParseURL(std::string(page_url), parts)) return {};
  return NormalizeOrigin(CefString(&parts.origin).ToString());
}

}  // namespace

size_t CountPermissionDecisions(const std::map<std::string, std::string>& decisions,
                                std::string_view page_url) {
  const std::string origin = PageOrigin(page_url);
  if (origin.empty()) return 0;
  size_t count = 0;
  for (const auto& [key, decision] : decisions) {
    const size_t bar = key.rfind('|');
    if (bar != std::string::npos && NormalizeOrigin(key.substr(0, bar)) == origin) ++count;
  }
  return count;
}
