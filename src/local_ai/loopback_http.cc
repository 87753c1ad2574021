#include "local_ai/loopback_http.h"

#include <algorithm>
#include <memory>

#include "local_ai/scoped_internet.h"

namespace {

// This is the largest single read; each loop pass appends at most this many bytes to the answer.
constexpr DWORD kChatReadBytes = 65'536;

ScopedInternet OpenLoopbackSession() {
  // Direct access, so a proxy configured on the machine is not used for loopback requests.
  return ScopedInternet(WinHttpOpen(L"TavrinLocalAI/1.0", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
}

std::wstring BearerHeader(const std::string& key) {
  // The key is widened one byte at a time, so only ASCII keys pass through unchanged.
  return L"Authorization: Bearer " + std::wstring(key.begin(), key.end());
}

// The answer's status, 0 when it cannot be read.
DWORD ResponseStatus(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof(status);
  // With FLAG_NUMBER, WinHTTP writes the status as a DWORD instead of text.
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return 0;
  }
  return status;
}

}  // namespace

bool HttpGetAuthorized(std::uint16_t port, const std::string& key, const std::wstring& path,
                       int timeoutMs) {
  ScopedInternet session = OpenLoopbackSession();
  // The single time-out applies to resolution, connection, sending and receiving alike.
  if (!session || !WinHttpSetTimeouts(session.Get(), timeoutMs, timeoutMs, timeoutMs, timeoutMs)) {
    return false;
  }
  ScopedInternet connection(WinHttpConnect(session.Get(), L"127.0.0.1", port, 0));
  if (!connection) return false;
  ScopedInternet request(WinHttpOpenRequest(connection.Get(), L"GET", path.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
  if (!request) return false;
  const std::wstring header = BearerHeader(key);
  if (!WinHttpAddRequestHeaders(request.Get(), header.c_str(), static_cast<DWORD>(header.size()),
                                WINHTTP_ADDREQ_FLAG_ADD) ||
      !WinHttpSendRequest(request.Get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.Get(), nullptr)) {
    return false;
  }
  // Any other status, such as a redirect or 401, returns false.
  return ResponseStatus(request.Get()) == 200;
}

bool PostChatCompletion(std::uint16_t port, const std::string& key, const std::string& body,
                        std::string& answer, std::string& error) {
  answer.clear();
  ScopedInternet session = OpenLoopbackSession();
  if (!session) {
    error = "http-session-failed";
    return false;
  }
  // The return value is ignored; if this call fails, WinHTTP's default time-outs stay in force.
  WinHttpSetTimeouts(session.Get(), kChatResolveTimeoutMs, kChatConnectTimeoutMs,
                     kChatSendTimeoutMs, kChatReceiveTimeoutMs);
  ScopedInternet connection(WinHttpConnect(session.Get(), L"127.0.0.1", port, 0));
  ScopedInternet request;
  // A failed connect leaves the request empty, so both failures report http-request-failed.
  if (connection) {
    request = ScopedInternet(WinHttpOpenRequest(connection.Get(), L"POST", L"/v1/chat/completions",
                                                nullptr, WINHTTP_NO_REFERER,
                                                WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
  }
  if (!request) {
    error = "http-request-failed";
    return false;
  }
  const std::wstring headers = L"Content-Type: application/json\r\n" + BearerHeader(key);
  const DWORD length = static_cast<DWORD>(body.size());
  // The total length equals the length of the data, so the whole body goes out with the request
  // and no WinHttpWriteData follows.
  if (!WinHttpSendRequest(request.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                          const_cast<char*>(body.data()), length, length, 0) ||
      !WinHttpReceiveResponse(request.Get(), nullptr)) {
    error = "generation-connection-failed";
    return false;
  }
  const DWORD status = ResponseStatus(request.Get());
  if (status != 200) {
    // For example, a 503 gives "generation-http-503", and a status that cannot be read gives
    // "generation-http-0".
    error = "generation-http-" + std::to_string(status);
    return false;
  }
  const auto buffer = std::make_unique<char[]>(kChatReadBytes);
  for (;;) {
    // The check runs before each read and before the end is detected, so an answer past the limit
    // is always rejected. For example, 2,097,000 bytes plus a read of 65,536 gives 2,162,536,
    // which the next pass refuses even if the body has ended.
    if (answer.size() > kMaxChatAnswerBytes) {
      error = "generation-response-too-large";
      return false;
    }
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request.Get(), &available)) {
      error = "generation-read-failed";
      return false;
    }
    // Zero available bytes marks the end of the body.
    if (available == 0) return true;
    DWORD read = 0;
    if (!WinHttpReadData(request.Get(), buffer.get(), std::min(available, kChatReadBytes), &read)) {
      error = "generation-read-failed";
      return false;
    }
    answer.append(buffer.get(), read);
  }
}
