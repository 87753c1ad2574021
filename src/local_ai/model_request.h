#ifndef TAVRIN_LOCAL_AI_MODEL_REQUEST_H_
#define TAVRIN_LOCAL_AI_MODEL_REQUEST_H_

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "local_ai/model_source.h"
#include "local_ai/scoped_internet.h"

// The outcome of one step of a model request.
enum class RequestStep {
  kDone,
  kFailed,
  // The stop event was signalled: the step was left unfinished.
  kStopped,
};

// One GET of the model file. The request runs asynchronously and each step
// waits for its completion or for the stop event, whichever comes first, so
// that a download waiting for a silent server can be stopped at once. What
// the network layer still does with a request it was told to drop (it may
// hold the connection until its own time-out) touches only state that
// lives until the request's handle has closed. One thread uses the object.
class ModelRequest {
 public:
  // Reads at most this many bytes at a time.
  static constexpr DWORD kReadBufferBytes = 262'144;

  // |stop| is a manual-reset event; the object does not own it.
  explicit ModelRequest(HANDLE stop);
  ~ModelRequest();
  ModelRequest(const ModelRequest&) = delete;
  ModelRequest& operator=(const ModelRequest&) = delete;

  // Opens the session, with all four time-outs set before the request is
  // opened so that it takes them over, the connection and the request, and
  // asks for the bytes from |offset| to the end when |offset| is above 0.
  // False when a handle cannot be opened.
  bool Open(const ModelSource& source, std::int64_t offset, int timeout_ms);
  // Sends the request and receives the answer's headers.
  RequestStep Send();
  // The answer's status, 0 when it cannot be read.
  DWORD Status() const;
  // The first byte's position of a 206 answer, or nothing.
  std::optional<std::int64_t> RangeStart() const;
  // Reads the next bytes of the body into |data| (0 at its end); |data|
  // stays valid until the next read or the object's end.
  RequestStep Read(const char** data, DWORD* size);

  HINTERNET request() const { return request_.Get(); }

 private:
  struct Completion;
  RequestStep Wait();

  HANDLE stop_;
  // Lives until the request's handle has closed; the network layer's
  // callback frees it then.
  Completion* completion_ = nullptr;
  ScopedInternet session_;
  ScopedInternet connection_;
  ScopedInternet request_;
};

// The first byte's position in a Content-Range header ("bytes 1000-2047/2048"),
// or nothing when it is not of that form.
std::optional<std::int64_t> ParseContentRangeStart(std::wstring_view header);

#endif  // TAVRIN_LOCAL_AI_MODEL_REQUEST_H_
