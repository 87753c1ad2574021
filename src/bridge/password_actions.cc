// The interface page's actions on the password vault. No list or answer
// carries a password except "getPassword"'s, and the copies that these
// actions make of one are wiped.

#include <algorithm>

#include "browser/tavrin_handler.h"
#include "common/clipboard.h"
#include "common/json_util.h"
#include "common/secure_wipe.h"
#include "common/url_util.h"
#include "include/cef_parser.h"

PasswordRecord* TavrinHandler::FindPasswordRecord(const std::string& id) {
  const auto found = std::find_if(passwords.begin(), passwords.end(),
                                  [&](const PasswordRecord& record) { return record.id == id; });
  return found == passwords.end() ? nullptr : &*found;
}

void TavrinHandler::ActionListPasswords(const BridgeQuery& query) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  for (size_t i = 0; i < passwords.size(); ++i) {
    CefRefPtr<CefDictionaryValue> entry = CefDictionaryValue::Create();
    entry->SetString("id", passwords[i].id);
    entry->SetString("origin", passwords[i].origin);
    entry->SetString("username", passwords[i].username);
    list->SetDictionary(i, entry);
  }
  ReplyJson(query.callback, list);
}

void TavrinHandler::ActionSavePassword(const BridgeQuery& query) {
  const std::string origin = NormalizeOrigin(GetDictString(query.request.fields, "origin"));
  const std::string username = GetDictString(query.request.fields, "username");
  SecretString password(GetDictString(query.request.fields, "password"));
  if (origin.empty() || !IsValidUsername(username) || !IsValidPassword(password.view())) {
    ReplyFailure(query.callback, BridgeFailure::kPasswordRecordInvalid);
    return;
  }
  if (!SavePasswordRecord(origin, username, std::move(password))) {
    ReplyFailure(query.callback, BridgeFailure::kPasswordVaultNotSaved);
    return;
  }
  ReplyStatus(query.callback, true);
}

void TavrinHandler::ActionGetPassword(const BridgeQuery& query) {
  const PasswordRecord* record = FindPasswordRecord(GetDictString(query.request.fields, "id"));
  if (!record) {
    ReplyFailure(query.callback, BridgeFailure::kPasswordRecordNotFound);
    return;
  }
  CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
  CefString password(record->password.str());
  answer->SetString("password", password);
  SecureWipe(password);
  CefString text = CefWriteJSON(DictionaryToValue(answer), JSON_WRITER_DEFAULT);
  query.callback->Success(text);
  SecureWipe(text);
}

void TavrinHandler::ActionCopyPassword(const BridgeQuery& query) {
  const PasswordRecord* record = FindPasswordRecord(GetDictString(query.request.fields, "id"));
  if (!record || !CopySecretToClipboard(record->password.view())) {
    ReplyFailure(query.callback, BridgeFailure::kPasswordRecordNotCopied);
    return;
  }
  ReplyStatus(query.callback, true);
}

void TavrinHandler::ActionDeletePassword(const BridgeQuery& query) {
  // Nothing is removed from a vault whose file could not be read yet.
  if (!LoadHeldPasswordVault()) {
    ReplyFailure(query.callback, BridgeFailure::kPasswordVaultNotSaved);
    return;
  }
  const PasswordRecord* record = FindPasswordRecord(GetDictString(query.request.fields, "id"));
  if (!record) {
    ReplyFailure(query.callback, BridgeFailure::kPasswordRecordNotFound);
    return;
  }
  // Gone from memory even when the file cannot be rewritten: the user asked
  // for it, and the next save that succeeds drops it from the file too.
  passwords.erase(passwords.begin() + (record - passwords.data()));
  if (!SavePasswordVault()) {
    ReplyFailure(query.callback, BridgeFailure::kPasswordVaultNotSaved);
    return;
  }
  ReplyStatus(query.callback, true);
}
