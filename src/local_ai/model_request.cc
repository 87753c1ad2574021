#include "local_ai/model_request.h"

namespace {

constexpr int kTimeoutMs = 30'000;

}  // namespace

std::string SendModelRequest(const ModelSource& source, std::int64_t offset,
                             ModelResponse& response) {
  response.session =
      ScopedInternet(WinHttpOpen(L"TavrinLocalAI/1.0", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                 WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!response.session) return "download-start-failed";
  // Set before the request is opened, so that the request takes them over.
  WinHttpSetTimeouts(response.session.Get(), kTimeoutMs, kTimeoutMs, kTimeoutMs, kTimeoutMs);
  response.connection =
      ScopedInternet(WinHttpConnect(response.session.Get(), source.host.c_str(), source.port, 0));
  if (!response.connection) return "download-start-failed";
  response.request = ScopedInternet(WinHttpOpenRequest(
      response.connection.Get(), L"GET", source.path.c_str(), nullptr, WINHTTP_NO_REFERER,
      WINHTTP_DEFAULT_ACCEPT_TYPES, source.secure ? WINHTTP_FLAG_SECURE : 0));
  if (!response.request) return "download-start-failed";

  if (offset > 0) {
    const std::wstring range = L"Range: bytes=" + std::to_wstring(offset) + L"-";
    WinHttpAddRequestHeaders(response.request.Get(), range.c_str(),
                             static_cast<DWORD>(range.size()), WINHTTP_ADDREQ_FLAG_ADD);
  }
  if (!WinHttpSendRequest(response.request.Get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                          WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !WinHttpReceiveResponse(response.request.Get(), nullptr)) {
    return "download-connection-failed";
  }
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!WinHttpQueryHeaders(response.request.Get(),
                           WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    status = 0;
  }
  response.status = status;
  return {};
}

std::optional<std::int64_t> ResponseRangeStart(HINTERNET request) {
  wchar_t header[128] = {};
  DWORD size = sizeof(header);
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_RANGE, WINHTTP_HEADER_NAME_BY_INDEX,
                           header, &size, WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  return ParseContentRangeStart(std::wstring_view(header, size / sizeof(wchar_t)));
}

std::optional<std::int64_t> ParseContentRangeStart(std::wstring_view header) {
  constexpr std::wstring_view kPrefix = L"bytes ";
  if (!header.starts_with(kPrefix)) return std::nullopt;
  header.remove_prefix(kPrefix.size());
  std::int64_t start = 0;
  size_t digits = 0;
  for (; digits < header.size() && header[digits] >= L'0' && header[digits] <= L'9'; ++digits) {
    if (start > (INT64_MAX - 9) / 10) return std::nullopt;
    start = start * 10 + (header[digits] - L'0');
  }
  if (digits == 0 || digits >= header.size() || header[digits] != L'-') return std::nullopt;
  return start;
}
