/*
 * Filters a CEF value down to the origins to clear, bounding how many entries are examined and how
 * long each may be.
 */
#include "services/browsing_data_origins.h"

#include <algorithm>

#include "common/url_util.h"

namespace {

constexpr size_t kMaxOriginsExamined = 100;
constexpr size_t kMaxOriginBytes = 2048;

}  // namespace

std::vector<std::string> SelectOriginsToClear(CefRefPtr<CefValue> origins) {
  std::vector<std::string> selected;
  if (!origins || origins->GetType() != VTYPE_LIST) return selected;
  CefRefPtr<CefListValue> list = origins->GetList();
  // Entries that are not strings still count toward the 100 examined, so a list of 60 numbers
  // followed by strings yields at most 40 origins.
  const size_t examined = std::min(list->GetSize(), kMaxOriginsExamined);
  for (size_t index = 0; index < examined; ++index) {
    if (list->GetType(index) != VTYPE_STRING) continue;
    std::string origin = list->GetString(index).ToString();
    if (IsHttpUrl(origin) && origin.size() <= kMaxOriginBytes)
      selected.push_back(std::move(origin));
  }
  return selected;
}
