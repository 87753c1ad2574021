#include "bridge/kept_queries.h"

#include <utility>

#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"

KeptQueries::KeptQueries(Options table_options) : options(std::move(table_options)) {}

std::optional<std::string> KeptQueries::Keep(CefRefPtr<BridgeCallback> callback,
                                             std::string tab_id) {
  CEF_REQUIRE_UI_THREAD();
  if (entries.size() >= options.limit) return std::nullopt;
  ++lastNumber;
  std::string token = options.prefix.empty()
                          ? std::to_string(lastNumber) + "-" + tab_id
                          : options.prefix + std::to_string(lastNumber);
  entries[token] = Entry{std::move(tab_id), std::move(callback)};
  CefPostDelayedTask(TID_UI,
                     base::BindOnce(&KeptQueries::Expire, CefRefPtr<KeptQueries>(this), token),
                     options.timeout_ms);
  return token;
}

std::optional<KeptQueries::Entry> KeptQueries::Take(const std::string& token) {
  CEF_REQUIRE_UI_THREAD();
  const auto found = entries.find(token);
  if (found == entries.end()) return std::nullopt;
  Entry entry = std::move(found->second);
  entries.erase(found);
  return entry;
}

std::vector<KeptQueries::Entry> KeptQueries::TakeAllForTab(const std::string& tab_id) {
  CEF_REQUIRE_UI_THREAD();
  std::vector<Entry> taken;
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.tab_id == tab_id) {
      taken.push_back(std::move(it->second));
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
  return taken;
}

void KeptQueries::Expire(const std::string& token) {
  if (std::optional<Entry> entry = Take(token)) {
    ReplyFailure(entry->callback, options.timeout_failure);
  }
}
