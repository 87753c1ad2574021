#include "services/site_permissions_file.h"

#include <fstream>
#include <string>
#include <system_error>

#include "common/file_replace.h"
#include "common/json_util.h"
#include "include/cef_parser.h"

namespace {

enum class ReadOutcome { kMissing, kRead, kTooLarge };

// At most one byte more than the limit is read, so that a larger file is
// known without reading it whole.
ReadOutcome ReadLimited(const std::filesystem::path& file, std::string& contents) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return ReadOutcome::kMissing;
  contents.resize(kSitePermissionsFileLimit + 1);
  stream.read(contents.data(), static_cast<std::streamsize>(contents.size()));
  contents.resize(static_cast<size_t>(stream.gcount()));
  return contents.size() > kSitePermissionsFileLimit ? ReadOutcome::kTooLarge : ReadOutcome::kRead;
}

}  // namespace

SitePermissionMap ReadSitePermissionsFile(const std::filesystem::path& file) {
  SitePermissionMap map;
  std::string contents;
  const ReadOutcome outcome = ReadLimited(file, contents);
  if (outcome == ReadOutcome::kMissing || contents.empty()) return map;

  CefRefPtr<CefValue> value;
  if (outcome == ReadOutcome::kRead) {
    value = CefParseJSON(contents.data(), contents.size(), JSON_PARSER_RFC);
  }
  if (!value || value->GetType() != VTYPE_DICTIONARY) {
    MoveUnreadableFileAside(file);
    return map;
  }
  CefRefPtr<CefDictionaryValue> dict = value->GetDictionary();
  CefDictionaryValue::KeyList keys;
  dict->GetKeys(keys);
  for (const CefString& key : keys) {
    const std::string name = key.ToString();
    std::string decision = GetDictString(dict, name);
    if (decision == "allow" || decision == "deny") map[name] = std::move(decision);
  }
  return map;
}

bool WriteSitePermissionsFile(const std::filesystem::path& file, const SitePermissionMap& map) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  for (const auto& [key, decision] : map) dict->SetString(key, decision);
  const std::string text =
      CefWriteJSON(DictionaryToValue(dict), JSON_WRITER_PRETTY_PRINT).ToString();
  if (text.empty()) return false;
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  return ReplaceFileContents(file, text);
}
