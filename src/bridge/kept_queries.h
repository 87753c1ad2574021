#ifndef TAVRIN_BRIDGE_KEPT_QUERIES_H_
#define TAVRIN_BRIDGE_KEPT_QUERIES_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bridge/bridge_reply.h"
#include "include/cef_base.h"

// Queries that wait for a later answer: each is kept under a token until it is
// taken by its answer or failed by its time-out, whichever comes first, so
// it is answered once. The time-out is posted to the UI thread when the query
// is kept and is never cancelled: if the token is gone by then it does
// nothing. UI thread only.
class KeptQueries : public CefBaseRefCounted {
 public:
  struct Entry {
    std::string tab_id;
    CefRefPtr<BridgeCallback> callback;
  };

  struct Options {
    // Tokens are |prefix| and the number; with an empty prefix, the number,
    // "-" and the entry's tab id.
    std::string prefix;
    size_t limit = 4;
    int64_t timeout_ms = 0;
    BridgeFailure timeout_failure = BridgeFailure::kAiCommandTimedOut;
  };

  explicit KeptQueries(Options table_options);
  KeptQueries(const KeptQueries&) = delete;
  KeptQueries& operator=(const KeptQueries&) = delete;

  // The new token, or nothing when the table is full; then nothing is kept,
  // no number is used and the caller answers the query itself.
  std::optional<std::string> Keep(CefRefPtr<BridgeCallback> callback, std::string tab_id = {});
  // Removes the entry and hands it over for its one answer.
  std::optional<Entry> Take(const std::string& token);
  // Removes every entry of a tab, in token order.
  std::vector<Entry> TakeAllForTab(const std::string& tab_id);

  size_t size() const { return entries.size(); }
  // The number of the last token made; 0 before the first.
  uint64_t counter() const { return lastNumber; }

 private:
  void Expire(const std::string& token);

  const Options options;
  uint64_t lastNumber = 0;
  std::map<std::string, Entry> entries;

  IMPLEMENT_REFCOUNTING(KeptQueries);
};

#endif  // TAVRIN_BRIDGE_KEPT_QUERIES_H_
