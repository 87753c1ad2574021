#include "services/update_config.h"

#include <filesystem>
#include <fstream>

#include "common/json_util.h"
#include "include/cef_command_line.h"
#include "include/cef_parser.h"
#include "include/cef_path_util.h"

namespace {

constexpr std::streamoff kMaxConfigBytes = 16384;

}  // namespace

bool IsTrustedUpdateUrl(std::string_view url) {
  CefURLParts parts;
  if (url.empty() || !CefParseURL(std::string(url), parts)) return false;
  const std::string port = CefString(&parts.port).ToString();
  return CefString(&parts.scheme).ToString() == "https" &&
         CefString(&parts.host).ToString() == kUpdateHost &&
         CefString(&parts.username).ToString().empty() &&
         CefString(&parts.password).ToString().empty() && (port.empty() || port == "443");
}

CefRefPtr<CefDictionaryValue> ReadUpdateConfig() {
  CefString exe;
  if (!CefGetPath(PK_FILE_EXE, exe)) return nullptr;
  const std::filesystem::path path = std::filesystem::path(exe.ToWString()).parent_path() / L"app" /
                                     L"src" / L"update-config.json";
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return nullptr;
  const std::streamoff size = file.tellg();
  if (size < 1 || size > kMaxConfigBytes) return nullptr;
  std::string bytes(static_cast<size_t>(size), '\0');
  file.seekg(0);
  if (!file.read(bytes.data(), size)) return nullptr;
  CefRefPtr<CefValue> value = CefParseJSON(bytes.data(), bytes.size(), JSON_PARSER_RFC);
  if (!value || value->GetType() != VTYPE_DICTIONARY) return nullptr;
  return value->GetDictionary()->Copy(false);
}

std::string GetUpdateManifestUrl() {
  if (CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine()) {
    std::string from_switch = command_line->GetSwitchValue("tavrin-update-manifest").ToString();
    if (IsTrustedUpdateUrl(from_switch)) return from_switch;
  }
  std::string from_file = GetDictString(ReadUpdateConfig(), "manifestUrl");
  return IsTrustedUpdateUrl(from_file) ? from_file : std::string();
}

bool IsValidChannel(std::string_view channel) { return channel == "stable" || channel == "beta"; }
