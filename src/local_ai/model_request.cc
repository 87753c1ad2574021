/*
 * Runs one asynchronous WinHTTP GET as a chain of blocking steps. Open builds the session,
 * connection and request, and gives the request a heap Completion as its context. Send, and then
 * Read called repeatedly, each start one network operation and call Wait, which blocks until the
 * callback signals the Completion's event or the stop event fires. The callback records each
 * completion's status and value in the Completion, where Wait and Read find them; Status and
 * RangeStart query the received headers.
 */
#include "local_ai/model_request.h"

#include <algorithm>
#include <memory>

#include "common/scoped_handle.h"

// What the network layer reports of the step in progress. Its callback
// writes the fields and then signals |done|; the worker reads them after
// its wait.
struct ModelRequest::Completion {
  // Auto-reset and initially unsignalled: each completion wakes one Wait, and a completion that
  // lands before Wait starts stays signalled until that wait takes it.
  ScopedHandle done{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  DWORD status = 0;  // WINHTTP_CALLBACK_STATUS_* of the last completion
  DWORD value = 0;   // bytes available or read, or the error
  std::unique_ptr<char[]> buffer = std::make_unique<char[]>(kReadBufferBytes);

  static void CALLBACK OnEvent(HINTERNET handle, DWORD_PTR context, DWORD status, void* info,
                               DWORD length);
};

void CALLBACK ModelRequest::Completion::OnEvent(HINTERNET /*handle*/, DWORD_PTR context,
                                                DWORD status, void* info, DWORD length) {
  auto* completion = reinterpret_cast<Completion*>(context);
  if (!completion) return;  // the session's and the connection's own events
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
      // The request is gone; nothing will report to it any more.
      delete completion;
      return;
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
      completion->value = 0;
      break;
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
      // For DATA_AVAILABLE WinHTTP passes a pointer to the byte count; a count of zero is how Read
      // learns the body has ended.
      completion->value = *static_cast<const DWORD*>(info);
      break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      // For READ_COMPLETE |length| is the number of bytes written into the buffer.
      completion->value = length;
      break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      // Keeps the Win32 error code; Wait turns this status into kFailed.
      completion->value = static_cast<const WINHTTP_ASYNC_RESULT*>(info)->dwError;
      break;
    // Any other notification, such as a handle being created, records nothing and signals nothing,
    // so Wait keeps waiting.
    default:
      return;
  }
  // The value is stored before the event is set, so the woken thread reads this completion's
  // status and value.
  completion->status = status;
  SetEvent(completion->done.Get());
}

ModelRequest::ModelRequest(HANDLE stop) : stop_(stop) {}

// Members are destroyed in reverse order of declaration, so request_ closes before connection_ and
// session_.
ModelRequest::~ModelRequest() {
  // The request closes first; its closing event frees the completion. One
  // that never got to the request is freed here.
  if (!request_) delete completion_;
}

bool ModelRequest::Open(const ModelSource& source, std::int64_t offset, int timeout_ms) {
  // WINHTTP_FLAG_ASYNC makes the later send, receive, query and read calls return at once and
  // report through the callback.
  session_ = ScopedInternet(WinHttpOpen(L"TavrinLocalAI/1.0", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                        WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS,
                                        WINHTTP_FLAG_ASYNC));
  if (!session_) return false;
  // The session and connection are never given a context value, so their events reach OnEvent with
  // a null context and are ignored.
  if (WinHttpSetStatusCallback(
          session_.Get(), &Completion::OnEvent,
          WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
          0) == WINHTTP_INVALID_STATUS_CALLBACK) {
    return false;
  }
  // Set before the request is opened, so that the request takes them over.
  WinHttpSetTimeouts(session_.Get(), timeout_ms, timeout_ms, timeout_ms, timeout_ms);
  connection_ = ScopedInternet(WinHttpConnect(session_.Get(), source.host.c_str(), source.port, 0));
  if (!connection_) return false;

  // On any later false return the completion stays owned here, and the destructor frees it because
  // request_ is then empty.
  completion_ = new Completion();
  if (!completion_->done) return false;
  request_ = ScopedInternet(WinHttpOpenRequest(
      connection_.Get(), L"GET", source.path.c_str(), nullptr, WINHTTP_NO_REFERER,
      WINHTTP_DEFAULT_ACCEPT_TYPES, source.secure ? WINHTTP_FLAG_SECURE : 0));
  if (!request_) return false;
  DWORD_PTR context = reinterpret_cast<DWORD_PTR>(completion_);
  // This value is what OnEvent receives for each of the request's events, its closing included.
  if (!WinHttpSetOption(request_.Get(), WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof(context))) {
    // The closing event would carry no completion to free.
    request_.Reset();
    return false;
  }

  if (offset > 0) {
    // Offset 1000 gives "Range: bytes=1000-", asking for byte 1000 to the end; offset 0 sends no
    // header and asks for the whole file.
    const std::wstring range = L"Range: bytes=" + std::to_wstring(offset) + L"-";
    WinHttpAddRequestHeaders(request_.Get(), range.c_str(), static_cast<DWORD>(range.size()),
                             WINHTTP_ADDREQ_FLAG_ADD);
  }
  return true;
}

RequestStep ModelRequest::Wait() {
  // The completion comes first, so when both handles are signalled the wait reports the
  // completion.
  const HANDLE handles[] = {completion_->done.Get(), stop_};
  switch (WaitForMultipleObjects(2, handles, FALSE, INFINITE)) {
    case WAIT_OBJECT_0:
      return completion_->status == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR ? RequestStep::kFailed
                                                                          : RequestStep::kDone;
    // A manual-reset stop event stays signalled, so every later step also returns kStopped.
    case WAIT_OBJECT_0 + 1:
      return RequestStep::kStopped;
    default:
      return RequestStep::kFailed;
  }
}

RequestStep ModelRequest::Send() {
  const DWORD_PTR context = reinterpret_cast<DWORD_PTR>(completion_);
  if (!WinHttpSendRequest(request_.Get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, context)) {
    return RequestStep::kFailed;
  }
  // The send must finish before WinHttpReceiveResponse; a stop or failure here returns without
  // receiving.
  if (const RequestStep sent = Wait(); sent != RequestStep::kDone) return sent;
  if (!WinHttpReceiveResponse(request_.Get(), nullptr)) return RequestStep::kFailed;
  return Wait();
}

DWORD ModelRequest::Status() const {
  DWORD status = 0;
  DWORD size = sizeof(status);
  // WINHTTP_QUERY_FLAG_NUMBER makes WinHTTP write the code as a DWORD, such as 206 for a range
  // answer.
  if (!WinHttpQueryHeaders(request_.Get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return 0;
  }
  return status;
}

std::optional<std::int64_t> ModelRequest::RangeStart() const {
  wchar_t header[128] = {};
  // |size| is in bytes both ways and comes back without the terminator, hence the division; a
  // value longer than the buffer makes the query fail and gives nothing.
  DWORD size = sizeof(header);
  if (!WinHttpQueryHeaders(request_.Get(), WINHTTP_QUERY_CONTENT_RANGE,
                           WINHTTP_HEADER_NAME_BY_INDEX, header, &size, WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  return ParseContentRangeStart(std::wstring_view(header, size / sizeof(wchar_t)));
}

// Two waited steps: first learn how many bytes are ready, then copy at most kReadBufferBytes of
// them. With 300000 ready, 262144 are read now and the rest on the next call.
RequestStep ModelRequest::Read(const char** data, DWORD* size) {
  *size = 0;
  if (!WinHttpQueryDataAvailable(request_.Get(), nullptr)) return RequestStep::kFailed;
  if (const RequestStep asked = Wait(); asked != RequestStep::kDone) return asked;
  const DWORD available = completion_->value;
  if (available == 0) return RequestStep::kDone;  // the body has ended
  if (!WinHttpReadData(request_.Get(), completion_->buffer.get(),
                       std::min(available, kReadBufferBytes), nullptr)) {
    return RequestStep::kFailed;
  }
  if (const RequestStep read = Wait(); read != RequestStep::kDone) return read;
  if (completion_->value == 0) return RequestStep::kFailed;  // data was promised
  *data = completion_->buffer.get();
  *size = completion_->value;
  return RequestStep::kDone;
}

std::optional<std::int64_t> ParseContentRangeStart(std::wstring_view header) {
  constexpr std::wstring_view kPrefix = L"bytes ";
  if (!header.starts_with(kPrefix)) return std::nullopt;
  header.remove_prefix(kPrefix.size());
  std::int64_t start = 0;
  size_t digits = 0;
  for (; digits < header.size() && header[digits] >= L'0' && header[digits] <= L'9'; ++digits) {
    // Stops before start * 10 + 9 could pass INT64_MAX, so a twenty-digit start gives nothing
    // rather than wrapping.
    if (start > (INT64_MAX - 9) / 10) return std::nullopt;
    start = start * 10 + (header[digits] - L'0');
  }
  // The size test covers "bytes 1000", whose digits run to the end with no "-" after them.
  if (digits == 0 || digits >= header.size() || header[digits] != L'-') return std::nullopt;
  return start;
}
