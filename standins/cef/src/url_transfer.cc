#include "src/url_transfer.h"

#include <utility>

#include "src/runtime_tasks.h"

namespace cef_internal {

bool UrlTransfer::IsCanceled() {
  std::lock_guard lock(mutex_);
  return canceled_;
}

void UrlTransfer::ReportHead(ResponseHead head, int64_t content_length) {
  std::unique_lock lock(mutex_);
  news_.head = std::move(head);
  news_.content_length = content_length;
  AnnounceNews(lock);
}

bool UrlTransfer::ReportData(const char* data, size_t size) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return canceled_ || queued_bytes_ < kMaxQueuedBytes; });
  if (canceled_) return false;
  std::vector<std::string>& pieces = news_.pieces;
  if (pieces.empty() || pieces.back().size() + size > kPieceBytes) pieces.emplace_back();
  pieces.back().append(data, size);
  queued_bytes_ += size;
  AnnounceNews(lock);
  return true;
}

std::optional<Credentials> UrlTransfer::AskCredentials(AuthQuestion question) {
  std::unique_lock lock(mutex_);
  if (canceled_) return std::nullopt;
  question.serial = ++last_question_;
  waiting_question_ = question.serial;
  answered_ = false;
  answer_.reset();
  news_.question = std::move(question);
  AnnounceNews(lock);
  lock.lock();
  changed_.wait(lock, [this] { return canceled_ || answered_; });
  waiting_question_.reset();
  if (canceled_) return std::nullopt;
  return std::exchange(answer_, std::nullopt);
}

void UrlTransfer::ReportEnd(cef_urlrequest_status_t status, cef_errorcode_t error) {
  std::unique_lock lock(mutex_);
  news_.end_status = status;
  news_.end_error = error;
  AnnounceNews(lock);
}

TransferNews UrlTransfer::TakeNews() {
  std::lock_guard lock(mutex_);
  news_posted_ = false;
  queued_bytes_ = 0;
  changed_.notify_all();
  return std::exchange(news_, TransferNews());
}

void UrlTransfer::Cancel() {
  std::lock_guard lock(mutex_);
  canceled_ = true;
  news_.pieces.clear();
  queued_bytes_ = 0;
  changed_.notify_all();
}

void UrlTransfer::AnswerCredentials(uint64_t serial, std::optional<Credentials> credentials) {
  std::lock_guard lock(mutex_);
  if (waiting_question_ != serial || answered_) return;
  answered_ = true;
  answer_ = std::move(credentials);
  changed_.notify_all();
}

void UrlTransfer::Poke() {
  std::unique_lock lock(mutex_);
  AnnounceNews(lock);
}

void UrlTransfer::AnnounceNews(std::unique_lock<std::mutex>& lock) {
  const bool post = !std::exchange(news_posted_, true);
  lock.unlock();
  if (post) PostRuntimeTask([self = shared_from_this()] { self->DeliverNews(); });
}

void UrlTransfer::DeliverNews() {
  if (listener_) listener_->OnTransferNews();
}

}  // namespace cef_internal
