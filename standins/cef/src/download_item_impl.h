/*
 * Snapshots a download's state into a DownloadItemData and serves it through the CefDownloadItem
 * getters, so a handler sees values fixed at the moment of its call. DownloadItemImpl holds its
 * own copy. Once Detach() runs, IsValid() and every state test read false, and the other getters
 * return the defaults of an empty DownloadItemData. Speed, content disposition and MIME type are
 * not tracked and read as 0 or empty.
 */
#ifndef CEF_SRC_DOWNLOAD_ITEM_IMPL_H_
#define CEF_SRC_DOWNLOAD_ITEM_IMPL_H_

#include <cstdint>
#include <string>

#include "include/cef_download_item.h"
#include "include/test/cef_test_handlers.h"

namespace cef_internal {

// What a download item reports, copied at the moment of a handler call.
struct DownloadItemData {
  uint32_t id = 0;
  std::string url;
  std::string suggested_name;
  std::string full_path;
  cef_test::DownloadState state = cef_test::DownloadState::kPending;
  bool paused = false;
  cef_download_interrupt_reason_t interrupt_reason = CEF_DOWNLOAD_INTERRUPT_REASON_NONE;
  int64_t received_bytes = 0;
  int64_t total_bytes = 0;
  CefBaseTime start_time;
  CefBaseTime end_time;
};

// The item handed to one download-handler call. Detach() after the call:
// a reference kept beyond it is no longer valid and reads empty values.
class DownloadItemImpl : public CefDownloadItem {
 public:
  // Copies |data| into the member, so later changes to the caller's record do not show through
  // this item.
  explicit DownloadItemImpl(const DownloadItemData& data) : data_(data) {}

  void Detach() {
    valid_ = false;
    // Resetting the copy, and not only the flag, makes getters that skip valid_, such as
    // GetTotalBytes or IsPaused, read empty values.
    data_ = DownloadItemData();
  }

  bool IsValid() override { return valid_; }
  bool IsInProgress() override {
    return valid_ &&
           (Is(cef_test::DownloadState::kPending) || Is(cef_test::DownloadState::kInProgress));
  }
  bool IsComplete() override { return Is(cef_test::DownloadState::kComplete); }
  bool IsCanceled() override { return Is(cef_test::DownloadState::kCanceled); }
  bool IsInterrupted() override { return Is(cef_test::DownloadState::kInterrupted); }
  bool IsPaused() override { return data_.paused; }
  cef_download_interrupt_reason_t GetInterruptReason() override { return data_.interrupt_reason; }
  int64_t GetCurrentSpeed() override { return 0; }
  // Returns -1 when the total is unknown (0 or less). Otherwise the result is truncated: 512 of
  // 2048 bytes gives 25, and 2047 of 2048 gives 99.
  int GetPercentComplete() override {
    if (data_.total_bytes <= 0) return -1;
    return static_cast<int>(static_cast<double>(data_.received_bytes) * 100.0 /
                            static_cast<double>(data_.total_bytes));
  }
  int64_t GetTotalBytes() override { return data_.total_bytes; }
  int64_t GetReceivedBytes() override { return data_.received_bytes; }
  CefBaseTime GetStartTime() override { return data_.start_time; }
  CefBaseTime GetEndTime() override { return data_.end_time; }
  CefString GetFullPath() override { return data_.full_path; }
  uint32_t GetId() override { return data_.id; }
  CefString GetURL() override { return data_.url; }
  CefString GetOriginalUrl() override { return data_.url; }
  CefString GetSuggestedFileName() override { return data_.suggested_name; }
  CefString GetContentDisposition() override { return CefString(); }
  CefString GetMimeType() override { return CefString(); }

 private:
  // Every state test goes through here, so a detached item reports no state whatever its data
  // held.
  bool Is(cef_test::DownloadState state) const { return valid_ && data_.state == state; }

  DownloadItemData data_;
  bool valid_ = true;
  IMPLEMENT_REFCOUNTING(DownloadItemImpl);
};

}  // namespace cef_internal

#endif  // CEF_SRC_DOWNLOAD_ITEM_IMPL_H_
