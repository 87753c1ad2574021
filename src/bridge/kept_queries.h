#ifndef TAVRIN_BRIDGE_KEPT_QUERIES_H_
#define TAVRIN_BRIDGE_KEPT_QUERIES_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "local_ai/local_ai_service.h"

// Queries and offers that wait for a later answer are kept in ordered maps
// under tokens. Each kind numbers its tokens with its own counter, which
// starts at 0, is incremented before use and never goes back, so a token is
// never reused. UI thread only, as the maps are.

inline constexpr size_t kKeptEntryLimit = 4;

inline constexpr int64_t kPageContextTimeoutMs = 4000;
// An assistant command ends when the interface page has carried it out:
// read the page's context, then had the local model answer, which may
// first start the model server. The command waits as long as that can take,
// and a little for the interface page's own steps, so that a slow answer
// is still delivered rather than refused after the command has given up.
inline constexpr int64_t kAiCommandTimeoutMs = kPageContextTimeoutMs + kLongestGenerationMs + 10000;
inline constexpr int64_t kCredentialOfferTimeoutMs = 60000;
inline constexpr int64_t kMediaRequestTimeoutMs = 60000;
inline constexpr int64_t kModelServerIdleStopMs = 300000;

// "ai-3", "credential-3", "media-3".
std::string PrefixedToken(std::string_view prefix, uint64_t number);
// "3-tab7".
std::string TabToken(uint64_t number, std::string_view tab_id);

// Stores |entry| under the token that |make_token| makes from the next
// number. When |table| already holds the limit, nothing is stored and no
// number is used.
template <typename Entry, typename MakeToken>
std::optional<std::string> KeepEntry(std::map<std::string, Entry>& table, uint64_t& counter,
                                     Entry entry, MakeToken make_token) {
  if (table.size() >= kKeptEntryLimit) return std::nullopt;
  std::string token = make_token(++counter);
  table.insert_or_assign(token, std::move(entry));
  return token;
}

// Removes the entry and hands it over for its one answer; nothing when it
// was answered, expired or dropped before.
template <typename Entry>
std::optional<Entry> TakeEntry(std::map<std::string, Entry>& table, const std::string& token) {
  const auto found = table.find(token);
  if (found == table.end()) return std::nullopt;
  Entry entry = std::move(found->second);
  table.erase(found);
  return entry;
}

#endif  // TAVRIN_BRIDGE_KEPT_QUERIES_H_
