#include "startup/ui_url.h"

#include <filesystem>

#include "include/cef_command_line.h"
#include "include/cef_parser.h"
#include "include/cef_path_util.h"
#include "startup/startup_url.h"

std::string ResolveUiUrl(const std::string& start_url) {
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

// The URL without its query and fragment, canonical; empty when invalid.
std::string PageOf(const std::string& url) {
  CefURLParts parts;
  if (!CefParseURL(url, parts)) return {};
  const auto part = [](const cef_string_t& value) { return CefString(&value).ToString(); };
  return part(parts.scheme) + ":" + part(parts.username) + ":" + part(parts.password) + "@" +
         part(parts.host) + ":" + part(parts.port) + part(parts.path);
}

}  // namespace

bool IsInterfacePageUrl(const std::string& url) {
  const std::string page = PageOf(url);
  return !page.empty() && page == PageOf(ResolveUiUrl(std::string()));
}
