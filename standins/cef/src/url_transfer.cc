/*
 * A mutex-guarded mailbox between a transfer's worker thread and the UI thread. The worker reports
 * the head, body pieces, questions and the end, and ReportData and AskCredentials block on
 * |changed_|. Each report goes through AnnounceNews, which posts at most one DeliverNews task
 * until that task runs. The UI side drains the mailbox with TakeNews, answers questions and
 * cancels; Cancel wakes every waiting worker call.
 */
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
  head_ = std::move(head);
  content_length_ = content_length;
  AnnounceNews(lock);
}

bool UrlTransfer::ReportData(const char* data, size_t size) {
  std::unique_lock lock(mutex_);
  // This test runs before the append, so the queue can exceed kMaxQueuedBytes by one call's
  // |size|.
  changed_.wait(lock, [this] { return canceled_ || queued_bytes_ < kMaxQueuedBytes; });
  if (canceled_) return false;
  // Small reads are merged. If the last piece holds 60000 bytes, 8000 more would pass 65536, so a
  // new piece starts.
  if (pieces_.empty() || pieces_.back().size() + size > kPieceBytes) pieces_.emplace_back();
  pieces_.back().append(data, size);
  queued_bytes_ += size;
  AnnounceNews(lock);
  return true;
}

std::optional<Credentials> UrlTransfer::AskCredentials(AuthQuestion question) {
  std::unique_lock lock(mutex_);
  if (canceled_) return std::nullopt;
  // Each question gets a new serial. An answer from a callback of an earlier question fails the
  // check in AnswerCredentials.
  question.serial = ++last_question_;
  waiting_question_ = question.serial;
  answered_ = false;
  answer_.reset();
  question_ = std::move(question);
  AnnounceNews(lock);
  // AnnounceNews returned with the lock released; it is taken again before waiting.
  lock.lock();
  changed_.wait(lock, [this] { return canceled_ || answered_; });
  waiting_question_.reset();
  if (canceled_) return std::nullopt;
  return std::exchange(answer_, std::nullopt);
}

void UrlTransfer::ReportEnd(cef_urlrequest_status_t status, cef_errorcode_t error) {
  std::unique_lock lock(mutex_);
  end_status_ = status;
  end_error_ = error;
  AnnounceNews(lock);
}

TransferNews UrlTransfer::TakeNews() {
  std::lock_guard lock(mutex_);
  TransferNews news;
  news.question = std::exchange(question_, std::nullopt);
  news.head = std::exchange(head_, std::nullopt);
  news.content_length = content_length_;
  // Taking a piece frees queue room, so a worker blocked in ReportData is woken.
  if (!pieces_.empty()) {
    news.piece = std::move(pieces_.front());
    pieces_.pop_front();
    queued_bytes_ -= news.piece->size();
    changed_.notify_all();
  }
  // The end is handed over only once no piece is queued, so the client gets every byte before
  // completion.
  if (pieces_.empty()) {
    news.end_status = std::exchange(end_status_, std::nullopt);
    news.end_error = end_error_;
  }
  return news;
}

void UrlTransfer::Cancel() {
  std::lock_guard lock(mutex_);
  canceled_ = true;
  pieces_.clear();
  queued_bytes_ = 0;
  changed_.notify_all();
}

void UrlTransfer::AnswerCredentials(uint64_t serial, std::optional<Credentials> credentials) {
  std::lock_guard lock(mutex_);
  // A callback's destructor answers again after Continue or Cancel; |answered_| makes that second
  // answer do nothing.
  if (waiting_question_ != serial || answered_) return;
  answered_ = true;
  answer_ = std::move(credentials);
  changed_.notify_all();
}

void UrlTransfer::Poke() {
  std::unique_lock lock(mutex_);
  AnnounceNews(lock);
}

bool UrlTransfer::HasPieces() {
  std::lock_guard lock(mutex_);
  return !pieces_.empty();
}

void UrlTransfer::AnnounceNews(std::unique_lock<std::mutex>& lock) {
  // Only the first announcement since the last delivery posts a task. The copy of shared_from_this
  // keeps the transfer alive until the task runs.
  const bool post = !std::exchange(news_posted_, true);
  lock.unlock();
  if (post) PostRuntimeTask([self = shared_from_this()] { self->DeliverNews(); });
}

void UrlTransfer::DeliverNews() {
  {
    // What the worker reports from now on needs a task of its own.
    std::lock_guard lock(mutex_);
    // Cleared before the listener runs, so reports made during or after that call post a new task.
    news_posted_ = false;
  }
  if (listener_) listener_->OnTransferNews();
}

}  // namespace cef_internal
