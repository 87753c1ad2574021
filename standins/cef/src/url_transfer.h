#ifndef CEF_SRC_URL_TRANSFER_H_
#define CEF_SRC_URL_TRANSFER_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "include/internal/cef_types_content.h"
#include "include/internal/cef_types_urlrequest.h"
#include "src/response_head.h"

namespace cef_internal {

struct Credentials {
  std::string username;
  std::string password;
};

// A server or proxy asks for credentials.
struct AuthQuestion {
  uint64_t serial = 0;
  bool is_proxy = false;
  std::string host;
  int port = 0;
  std::string realm;
  std::string scheme;
};

// What the UI thread takes from the worker at one time, in the order the
// client hears it: a question, the answer's head, one piece of the body,
// the end (only once every piece has been taken).
struct TransferNews {
  std::optional<AuthQuestion> question;
  std::optional<ResponseHead> head;
  // The body size that the head announces, -1 when unknown.
  int64_t content_length = -1;
  std::optional<std::string> piece;
  std::optional<cef_urlrequest_status_t> end_status;
  cef_errorcode_t end_error = ERR_NONE;
};

// One request's transfer, shared by its CefURLRequest on the UI thread and
// the worker thread that talks to the server. The worker reports news; each
// report makes sure one task is posted to the UI thread, where the listener
// takes them a piece at a time, so that nothing already taken is left to
// deliver after a Cancel. |mutex_| guards everything but the listener, which
// only the UI thread touches.
class UrlTransfer : public std::enable_shared_from_this<UrlTransfer> {
 public:
  class Listener {
   public:
    virtual void OnTransferNews() = 0;

   protected:
    ~Listener() = default;
  };

  // UI thread: who hears of the news; null to hear nothing more.
  void SetListener(Listener* listener) { listener_ = listener; }

  // ---- Worker side ----
  bool IsCanceled();
  void ReportHead(ResponseHead head, int64_t content_length);
  // Queues a piece of the body. Waits while the UI thread has too much to
  // take, so a fast server cannot fill memory. False once canceled.
  bool ReportData(const char* data, size_t size);
  // Asks the client and waits for its answer; nothing when it gives no
  // credentials or the request was canceled.
  std::optional<Credentials> AskCredentials(AuthQuestion question);
  void ReportEnd(cef_urlrequest_status_t status, cef_errorcode_t error);

  // ---- UI side ----
  // Takes what is new, with at most one piece of the body.
  TransferNews TakeNews();
  // Stops the worker at its next step and drops what it queued.
  void Cancel();
  // Answers question |serial| if it is still waiting.
  void AnswerCredentials(uint64_t serial, std::optional<Credentials> credentials);
  // Makes sure the listener hears from the transfer soon, news or not.
  void Poke();
  // Whether the UI thread has pieces left to take.
  bool HasPieces();

 private:
  // With |lock| held: notes that there is news; posts the task after
  // releasing it when none is posted yet.
  void AnnounceNews(std::unique_lock<std::mutex>& lock);
  void DeliverNews();

  // Bytes queued for the UI thread before the worker waits.
  static constexpr size_t kMaxQueuedBytes = 1 << 20;
  // Queued pieces are joined up to this size.
  static constexpr size_t kPieceBytes = 1 << 16;

  std::mutex mutex_;
  std::condition_variable changed_;
  bool canceled_ = false;
  bool news_posted_ = false;
  std::optional<AuthQuestion> question_;
  std::optional<ResponseHead> head_;
  int64_t content_length_ = -1;
  std::deque<std::string> pieces_;
  size_t queued_bytes_ = 0;
  std::optional<cef_urlrequest_status_t> end_status_;
  cef_errorcode_t end_error_ = ERR_NONE;
  uint64_t last_question_ = 0;
  std::optional<uint64_t> waiting_question_;
  std::optional<Credentials> answer_;
  bool answered_ = false;

  Listener* listener_ = nullptr;
};

}  // namespace cef_internal

#endif  // CEF_SRC_URL_TRANSFER_H_
