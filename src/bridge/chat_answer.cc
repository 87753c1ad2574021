/*
 * Turns the outcome of one model generation into the answer dictionary the interface page
 * receives. ReadChatAnswer starts from the given success flag and status. Only when success is
 * true does it parse the body as RFC JSON and read the first choice's message content through
 * FirstMessage and DictionaryOf, then add the token counts and speed when the body has them. Each
 * rejected body overwrites ok and status through Refuse.
 */
#include "bridge/chat_answer.h"

#include "common/json_util.h"
#include "include/cef_parser.h"

namespace {

// The bound is inclusive: content of exactly 262144 bytes is kept, and one byte more is refused as
// an empty response.
constexpr size_t kMaxAnswerTextBytes = 262144;

// The dictionary under |key|, or null when it is missing or no dictionary.
CefRefPtr<CefDictionaryValue> DictionaryOf(CefRefPtr<CefDictionaryValue> dict,
                                           const std::string& key) {
  // Checking the type first keeps a string, a list or an absent key from being read as a
  // dictionary.
  return dict->GetType(key) == VTYPE_DICTIONARY ? dict->GetDictionary(key) : nullptr;
}

// The first choice's message, or null.
CefRefPtr<CefDictionaryValue> FirstMessage(CefRefPtr<CefDictionaryValue> root) {
  if (root->GetType("choices") != VTYPE_LIST) return nullptr;
  CefRefPtr<CefListValue> choices = root->GetList("choices");
  // Only the first choice is looked at; an empty list, or a first entry that is no object, gives
  // null.
  if (choices->GetSize() == 0 || choices->GetType(0) != VTYPE_DICTIONARY) return nullptr;
  return DictionaryOf(choices->GetDictionary(0), "message");
}

// Overwrites the ok and status set from the caller's arguments, so the refusal code replaces the
// caller's status.
void Refuse(CefRefPtr<CefDictionaryValue> answer, const char* status) {
  answer->SetBool("ok", false);
  answer->SetString("status", status);
}

}  // namespace

CefRefPtr<CefDictionaryValue> ReadChatAnswer(bool success, const std::string& status,
                                             const std::string& body) {
  CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
  answer->SetBool("ok", success);
  answer->SetString("status", status);
  // A failed generation keeps its own status, and the body is never parsed.
  if (!success) return answer;

  CefRefPtr<CefValue> parsed = CefParseJSON(body, JSON_PARSER_RFC);
  if (!parsed || parsed->GetType() != VTYPE_DICTIONARY) {
    Refuse(answer, "invalid-model-response");
    return answer;
  }
  CefRefPtr<CefDictionaryValue> root = parsed->GetDictionary();
  CefRefPtr<CefDictionaryValue> message = FirstMessage(root);
  // A missing message and content that is not a string both end as empty text, so they share the
  // "empty-model-response" status with truly empty content.
  const std::string text = message ? GetDictString(message, "content") : std::string();
  if (text.empty() || text.size() > kMaxAnswerTextBytes) {
    Refuse(answer, "empty-model-response");
    return answer;
  }
  answer->SetString("text", text);
  if (CefRefPtr<CefDictionaryValue> usage = DictionaryOf(root, "usage")) {
    answer->SetInt("promptTokens", GetDictInt(usage, "prompt_tokens", 0));
    answer->SetInt("completionTokens", GetDictInt(usage, "completion_tokens", 0));
  }
  CefRefPtr<CefDictionaryValue> timings = DictionaryOf(root, "timings");
  // A whole-number speed such as 12 parses as an int, not a double, so it is left out of the
  // answer.
  if (timings && timings->GetType("predicted_per_second") == VTYPE_DOUBLE) {
    answer->SetDouble("tokensPerSecond", timings->GetDouble("predicted_per_second"));
  }
  return answer;
}
