#ifndef CEF_SRC_RECENT_RECORDS_H_
#define CEF_SRC_RECENT_RECORDS_H_

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

// What a simulated browser was asked to do, kept for the test controls: the
// latest kLimit records only, so that a long run does not grow without
// bound.
template <typename Record>
class RecentRecords {
 public:
  static constexpr size_t kLimit = 1000;

  void Add(Record record) {
    if (records_.size() == kLimit) records_.pop_front();
    records_.push_back(std::move(record));
  }
  std::vector<Record> ToVector() const { return {records_.begin(), records_.end()}; }

 private:
  std::deque<Record> records_;
};

#endif  // CEF_SRC_RECENT_RECORDS_H_
