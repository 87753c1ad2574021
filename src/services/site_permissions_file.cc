#include "services/site_permissions_file.h"

#include <string>
#include <system_error>

#include "common/file_read.h"
#include "common/json_util.h"
#include "include/cef_parser.h"

SitePermissionsFile ReadSitePermissionsFile(const std::filesystem::path& file) {
  SitePermissionsFile read;
  const FileRead contents = ReadWholeFile(file, kSitePermissionsFileLimit);
  switch (contents.outcome) {
    case FileReadOutcome::kMissing:
      return read;
    case FileReadOutcome::kHeld:
      read.state = SitePermissionsFileState::kHeld;
      return read;
    case FileReadOutcome::kTooLarge:
      read.state = SitePermissionsFileState::kUnreadable;
      return read;
    case FileReadOutcome::kRead:
      break;
  }
  if (contents.bytes.empty()) return read;

  CefRefPtr<CefValue> value =
      CefParseJSON(contents.bytes.data(), contents.bytes.size(), JSON_PARSER_RFC);
  if (!value || value->GetType() != VTYPE_DICTIONARY) {
    read.state = SitePermissionsFileState::kUnreadable;
    return read;
  }
  CefRefPtr<CefDictionaryValue> dict = value->GetDictionary();
  CefDictionaryValue::KeyList keys;
  dict->GetKeys(keys);
  for (const CefString& key : keys) {
    const std::string name = key.ToString();
    std::string decision = GetDictString(dict, name);
    if (decision == "allow" || decision == "deny") read.decisions[name] = std::move(decision);
  }
  return read;
}

bool WriteSitePermissionsFile(const std::filesystem::path& file, const SitePermissionMap& map,
                              OldContents old) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  for (const auto& [key, decision] : map) dict->SetString(key, decision);
  const std::string text =
      CefWriteJSON(DictionaryToValue(dict), JSON_WRITER_PRETTY_PRINT).ToString();
  if (text.empty()) return false;
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  return ReplaceFileContents(file, text, old);
}
