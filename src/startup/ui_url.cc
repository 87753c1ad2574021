/*
 * Works out which page the interface browser opens and whether a given page URL counts as that
 * page. ResolveUiUrl prefers the tavrin-ui-url switch, then the index file beside the executable.
 * CurrentInterfacePage records which of the two was chosen. ShowsInterfacePage parses both URLs
 * with the runtime's parser and compares file, origin or whole URL.
 */
#include "startup/ui_url.h"

#include <filesystem>

#include "include/cef_command_line.h"
#include "include/cef_parser.h"
#include "include/cef_path_util.h"
#include "startup/startup_url.h"

std::string ResolveUiUrl(const std::string& start_url) {
  // The global command line is null before CefInitialize, so then only the file page is possible.
  if (CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine()) {
    const std::string from_switch = command_line->GetSwitchValue("tavrin-ui-url").ToString();
    if (!from_switch.empty()) return from_switch;
  }

  CefString exe_path;
  if (!CefGetPath(PK_FILE_EXE, exe_path)) return "about:blank";
  const std::filesystem::path index =
      std::filesystem::path(exe_path.ToWString()).parent_path() / L"app" / L"src" / L"index.html";
  const std::string index_url = FilePathToUrl(index);
  if (index_url.empty()) return "about:blank";
  if (start_url.empty()) return index_url;
  return index_url + "?open=" + CefURIEncode(start_url, false).ToString();
}

namespace {

struct ParsedUrl {
  bool valid = false;
  std::string scheme;
  std::string host;
  std::string path;
  std::string origin;
};

ParsedUrl Parse(std::string_view url) {
  ParsedUrl parsed;
  CefURLParts parts;
  if (url.empty() || !CefParseURL(std::string(url), parts)) return parsed;
  parsed.valid = true;
  parsed.scheme = CefString(&parts.scheme).ToString();
  parsed.host = CefString(&parts.host).ToString();
  parsed.path = CefString(&parts.path).ToString();
  parsed.origin = CefString(&parts.origin).ToString();
  return parsed;
}

// Only host and path are compared, so query and fragment never matter.
bool SameFile(const ParsedUrl& a, const ParsedUrl& b) {
  return a.scheme == "file" && b.scheme == "file" && a.host == b.host && a.path == b.path;
}

}  // namespace

InterfacePage CurrentInterfacePage() {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine();
  // True only for a non-empty value, the same test ResolveUiUrl uses to take the switch.
  const bool from_switch = command_line && command_line->HasSwitch("tavrin-ui-url") &&
                           !command_line->GetSwitchValue("tavrin-ui-url").empty();
  return {ResolveUiUrl(std::string()), from_switch};
}

bool ShowsInterfacePage(std::string_view page_url, const InterfacePage& page) {
  const ParsedUrl sender = Parse(page_url);
  const ParsedUrl expected = Parse(page.url);
  if (!sender.valid || !expected.valid) return false;
  if (!page.from_switch || expected.scheme == "file") return SameFile(sender, expected);
  // A page served for development: its whole origin, or for a page without
  // one (a data URL) exactly that page.
  if (!expected.origin.empty()) return sender.origin == expected.origin;
  return page_url == page.url;
}
