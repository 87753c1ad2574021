/*
 * Turns password records into the vault's JSON array text and back, through the runtime's JSON
 * value tree. Writing builds one dictionary per record in vault order, serialises the root list,
 * and hands each intermediate copy of the text to SecureWipe before returning UTF-8 as a
 * SecretString. Parsing accepts only a strict JSON array and examines at most kMaxVaultRecords
 * entries. It keeps the entries that pass IsValidRecord and reports whether every entry of the
 * array survived.
 */
#include "services/password_vault_json.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/json_util.h"
#include "common/secure_wipe.h"
#include "common/string_util.h"
#include "common/url_util.h"
#include "include/cef_parser.h"

namespace {

// Only the password goes through a temporary CefString, which is handed to SecureWipe once
// SetString has been called; the other members are set straight from the record.
CefRefPtr<CefDictionaryValue> RecordToValue(const PasswordRecord& record) {
  CefRefPtr<CefDictionaryValue> entry = CefDictionaryValue::Create();
  entry->SetString("id", record.id);
  entry->SetString("origin", record.origin);
  entry->SetString("username", record.username);
  CefString password(record.password.str());
  entry->SetString("password", password);
  SecureWipe(password);
  return entry;
}

// The id length is compared in bytes, not characters. The origin only has to be non-empty here,
// because the parser has already passed it through NormalizeOrigin.
bool IsValidRecord(const PasswordRecord& record) {
  return record.id.size() == kPasswordIdLength && !record.origin.empty() &&
         IsValidUsername(record.username) && IsValidPassword(record.password.view());
}

}  // namespace

SecretString WriteVaultJson(const std::vector<PasswordRecord>& records) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  // Index i of the list matches index i of records, so the written array keeps vault order.
  for (size_t i = 0; i < records.size(); ++i) list->SetDictionary(i, RecordToValue(records[i]));
  CefRefPtr<CefValue> root = CefValue::Create();
  root->SetList(list);
  CefString text = CefWriteJSON(root, JSON_WRITER_DEFAULT);
  std::wstring wide = text.ToWString();
  SecureWipe(text);
  SecretString json(WideToUtf8(wide));
  SecureWipe(wide);
  return json;
}

std::optional<ParsedVault> ParseVaultJson(std::span<const uint8_t> json) {
  CefRefPtr<CefValue> root = CefParseJSON(json.data(), json.size(), JSON_PARSER_RFC);
  if (!root || root->GetType() != VTYPE_LIST) return std::nullopt;
  CefRefPtr<CefListValue> list = root->GetList();
  // Entries past the cap are never looked at. With 1500 entries, only the first 1000 are examined,
  // and whole later comes out false.
  const size_t examined = std::min(list->GetSize(), kMaxVaultRecords);
  ParsedVault parsed;
  std::vector<PasswordRecord>& records = parsed.records;
  records.reserve(examined);
  for (size_t i = 0; i < examined; ++i) {
    // A non-object entry is skipped silently, which leaves records shorter than the list.
    if (list->GetType(i) != VTYPE_DICTIONARY) continue;
    CefRefPtr<CefDictionaryValue> entry = list->GetDictionary(i);
    PasswordRecord record{
        GetDictString(entry, "id"), NormalizeOrigin(GetDictString(entry, "origin")),
        GetDictString(entry, "username"), SecretString(GetDictString(entry, "password"))};
    if (IsValidRecord(record)) records.push_back(std::move(record));
  }
  // Kept records are compared with the full list size, so a skipped entry and an entry beyond the
  // cap both make whole false. For example, 3 entries with one invalid give 2 != 3.
  parsed.whole = records.size() == list->GetSize();
  return parsed;
}
