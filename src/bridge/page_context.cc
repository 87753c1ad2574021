/*
 * Turns a tab's page snapshot into the assistant's page context. BuildPageContext copies each
 * bounded text and refuses the whole snapshot if one text is over its bound. It clamps the counts,
 * reads the flags with a false default, and hands the lists to StringsOf and SearchResultsOf,
 * which drop entries of the wrong kind or size. The URL comes from the caller's frame, never from
 * the snapshot.
 */
#include "bridge/page_context.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/json_util.h"
#include "common/url_util.h"

namespace {

// Byte bound for each text key; one text over its bound makes BuildPageContext return null.
struct TextField {
  std::string_view key;
  size_t max_bytes;
};
constexpr TextField kTextFields[] = {
    {"title", 4096},  {"language", 64},       {"selection", 65536},
    {"text", 524288}, {"description", 16384},
};

// Inclusive upper bound for each count; values below zero become 0.
struct CountField {
  std::string_view key;
  int32_t max;
};
constexpr CountField kCountFields[] = {
    {"linkCount", 100000},
    {"imageCount", 100000},
    {"formCount", 10000},
    {"passwordFieldCount", 1000},
};

// Each list has two bounds: how many of its first entries are looked at, and how many bytes one
// entry may have.
constexpr size_t kMaxHosts = 20;
constexpr size_t kMaxHostBytes = 253;
constexpr size_t kMaxHeadings = 30;
constexpr size_t kMaxHeadingBytes = 2048;
constexpr size_t kMaxSearchResults = 12;
constexpr size_t kMaxResultTitleBytes = 4096;
constexpr size_t kMaxSnippetBytes = 16384;

// The list under |key|, or null when it is missing or no list.
CefRefPtr<CefListValue> ListOf(CefRefPtr<CefDictionaryValue> snapshot, const std::string& key) {
  // The type check makes a string or number under the key read as missing, so the caller gets an
  // empty list.
  return snapshot->GetType(key) == VTYPE_LIST ? snapshot->GetList(key) : nullptr;
}

// The strings of 1 to |max_bytes| bytes among the first |max_entries|
// entries of the list under |key|, in order.
CefRefPtr<CefListValue> StringsOf(CefRefPtr<CefDictionaryValue> snapshot, const std::string& key,
                                  size_t max_entries, size_t max_bytes) {
  CefRefPtr<CefListValue> kept = CefListValue::Create();
  CefRefPtr<CefListValue> list = ListOf(snapshot, key);
  if (!list) return kept;
  // Only the first max_entries positions are examined, so dropped entries still use up slots: with
  // 25 hosts and the third one empty, 19 are kept.
  const size_t count = std::min(list->GetSize(), max_entries);
  for (size_t i = 0; i < count; ++i) {
    if (list->GetType(i) != VTYPE_STRING) continue;
    const std::string text = list->GetString(i).ToString();
    // size() counts UTF-8 bytes, not characters.
    if (text.empty() || text.size() > max_bytes) continue;
    // Appending at GetSize() keeps the kept entries contiguous and in their original order.
    kept->SetString(kept->GetSize(), text);
  }
  return kept;
}

CefRefPtr<CefListValue> SearchResultsOf(CefRefPtr<CefDictionaryValue> snapshot) {
  CefRefPtr<CefListValue> kept = CefListValue::Create();
  CefRefPtr<CefListValue> list = ListOf(snapshot, "searchResults");
  if (!list) return kept;
  const size_t count = std::min(list->GetSize(), kMaxSearchResults);
  for (size_t i = 0; i < count; ++i) {
    if (list->GetType(i) != VTYPE_DICTIONARY) continue;
    CefRefPtr<CefDictionaryValue> entry = list->GetDictionary(i);
    const std::string title = GetDictString(entry, "title");
    const std::string url = GetDictString(entry, "url");
    const std::string snippet = GetDictString(entry, "snippet");
    // The title must be non-empty and the URL must pass IsHttpUrl, while the snippet may be empty.
    if (title.empty() || title.size() > kMaxResultTitleBytes || !IsHttpUrl(url) ||
        snippet.size() > kMaxSnippetBytes) {
      continue;
    }
    CefRefPtr<CefDictionaryValue> result = CefDictionaryValue::Create();
    result->SetString("title", title);
    result->SetString("url", url);
    result->SetString("snippet", snippet);
    kept->SetDictionary(kept->GetSize(), result);
  }
  return kept;
}

}  // namespace

CefRefPtr<CefDictionaryValue> BuildPageContext(CefRefPtr<CefDictionaryValue> snapshot,
                                               const std::string& frame_url) {
  if (!snapshot) return nullptr;
  CefRefPtr<CefDictionaryValue> context = CefDictionaryValue::Create();
  for (const TextField& field : kTextFields) {
    const std::string key(field.key);
    const std::string text = GetDictString(snapshot, key);
    // Texts are never truncated: a single oversize text refuses the whole snapshot.
    if (text.size() > field.max_bytes) return nullptr;
    context->SetString(key, text);
  }
  // The URL comes from the delivering frame, so a snapshot's own "url" key is ignored.
  context->SetString("url", frame_url);
  context->SetBool("isPdf", GetDictBool(snapshot, "isPdf", false));
  for (const CountField& field : kCountFields) {
    const std::string key(field.key);
    // Counts are clamped, not refused; for example, an imageCount of 250000 becomes 100000.
    context->SetInt(key, std::clamp(GetDictInt(snapshot, key, 0), 0, field.max));
  }
  context->SetBool("hasMixedContent", GetDictBool(snapshot, "hasMixedContent", false));
  context->SetList("thirdPartyHosts",
                   StringsOf(snapshot, "thirdPartyHosts", kMaxHosts, kMaxHostBytes));
  context->SetList("headings", StringsOf(snapshot, "headings", kMaxHeadings, kMaxHeadingBytes));
  context->SetList("searchResults", SearchResultsOf(snapshot));
  return context;
}
