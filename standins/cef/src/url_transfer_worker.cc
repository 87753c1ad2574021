/*
 * Runs each request's network exchange on its own detached thread through WinHTTP. RunTransfer
 * turns the URL into a Target and opens session, connection and request handles as the proxy
 * setting decides. It sends the request, answers 401 and 407 challenges by asking the client
 * through the UrlTransfer, and follows redirects itself. It then reports the final head and
 * streams the body into the transfer. On every way out, RunTransfer either reports an end or
 * returns because the transfer was canceled. A counter under |g_workers_mutex| lets
 * WaitForTransferWorkers block until each worker has finished.
 */
#include "src/url_transfer_worker.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "include/cef_parser.h"
#include "src/url_resolve.h"
#include "src/win_handles.h"

namespace cef_internal {

namespace {

using UniqueInternet = UniqueHandle<HINTERNET, WinHttpCloseHandle>;

// RunTransfer fails when a redirect arrives with |redirects| equal to this, so at most 20
// redirects are followed.
constexpr int kMaxRedirects = 20;
// Upper bound for one WinHttpReadData call and the size of ReadBody's buffer.
constexpr DWORD kReadBytes = 65536;
constexpr wchar_t kUserAgent[] =
    L"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    L"Chrome/150.0.7871.101 Safari/537.36";

std::mutex g_workers_mutex;
std::condition_variable g_workers_ended;
// Workers counted by StartTransferWorker and not yet ended by WorkerEnded.
int g_workers = 0;

std::wstring Wide(const std::string& text) { return CefString(text).ToWString(); }
std::string Narrow(const std::wstring& text) { return CefString(text).ToString(); }

// One hop's URL in the pieces WinHTTP takes.
struct Target {
  std::string spec;  // the canonical URL
  std::string host;  // as CefParseURL writes it ([::1] in brackets)
  INTERNET_PORT port = 0;
  bool secure = false;
  std::wstring path_and_query;
};

cef_errorcode_t ParseTarget(const std::string& url, bool redirected, Target& target) {
  CefURLParts parts;
  // A redirect target that fails here reports a redirect error rather than a URL error, so the
  // client can tell the hops apart.
  if (!CefParseURL(url, parts)) return redirected ? ERR_INVALID_REDIRECT : ERR_INVALID_URL;
  const std::string scheme = CefString(&parts.scheme).ToString();
  if (scheme != "http" && scheme != "https") {
    return redirected ? ERR_UNSAFE_REDIRECT : ERR_UNKNOWN_URL_SCHEME;
  }
  target.spec = CefString(&parts.spec).ToString();
  target.secure = scheme == "https";
  target.host = CefString(&parts.host).ToString();
  const std::string port = CefString(&parts.port).ToString();
  // No explicit port means the scheme's default: 443 for https and 80 for http.
  target.port = port.empty()
                    ? (target.secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT)
                    : static_cast<INTERNET_PORT>(std::atoi(port.c_str()));
  const std::string query = CefString(&parts.query).ToString();
  // WinHTTP takes the path and query as one object name; the fragment is left out.
  target.path_and_query =
      CefString(&parts.path).ToWString() + (query.empty() ? L"" : L"?" + Wide(query));
  return ERR_NONE;
}

cef_errorcode_t MapWinHttpError(DWORD error, bool via_proxy) {
  switch (error) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      // Through a proxy, the only name looked up is the proxy's.
      return via_proxy ? ERR_PROXY_CONNECTION_FAILED : ERR_NAME_NOT_RESOLVED;
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return via_proxy ? ERR_PROXY_CONNECTION_FAILED : ERR_CONNECTION_REFUSED;
    case ERROR_WINHTTP_TIMEOUT:
      return ERR_TIMED_OUT;
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return ERR_CONNECTION_RESET;
    case ERROR_WINHTTP_SECURE_FAILURE:
      return ERR_CERT_AUTHORITY_INVALID;
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
      return ERR_SSL_PROTOCOL_ERROR;
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      return ERR_INVALID_RESPONSE;
    default:
      // Any WinHTTP error not listed becomes the generic failure.
      return ERR_FAILED;
  }
}

// A header of the current answer as text; empty when it is missing.
std::wstring QueryText(HINTERNET request, DWORD info) {
  DWORD size = 0;
  // This first call has no buffer, so it only reports in |size| the byte count the header needs.
  WinHttpQueryHeaders(request, info, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                      WINHTTP_NO_HEADER_INDEX);
  // A zero-length or absent header comes back as empty text.
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (!WinHttpQueryHeaders(request, info, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return {};
  }
  // Trims the text to the byte count the second call reports.
  text.resize(size / sizeof(wchar_t));
  return text;
}

ResponseHead ReadHead(HINTERNET request, const std::string& url) {
  ResponseHead head;
  head.url = url;
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    head.status = static_cast<int>(status);
  }
  head.status_text = Narrow(QueryText(request, WINHTTP_QUERY_STATUS_TEXT));
  head.headers = ParseHeaderLines(Narrow(QueryText(request, WINHTTP_QUERY_RAW_HEADERS_CRLF)));
  return head;
}

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The body size that the answer announces, or -1.
int64_t ContentLength(const ResponseHead& head, const std::string& method) {
  // These answers carry no body whatever Content-Length says, so zero bytes are expected.
  if (method == "HEAD" || head.status == 204 || head.status == 304) return 0;
  const std::optional<std::string> value = head.Find("Content-Length");
  // At most 18 digits keeps the sum below the int64_t limit; any non-digit also gives -1. For
  // example, "1234" becomes 1234.
  if (!value || value->empty() || value->size() > 18) return -1;
  int64_t length = 0;
  for (char c : *value) {
    if (c < '0' || c > '9') return -1;
    length = length * 10 + (c - '0');
  }
  return length;
}

// The handles of one request on the wire.
struct Exchange {
  UniqueInternet session;
  UniqueInternet connection;
  UniqueInternet request;
  bool via_proxy = false;
};

cef_errorcode_t OpenExchange(const ProxySetting& proxy, const Target& target,
                             const std::string& method, Exchange& exchange) {
  // A host that bypasses the proxy is reached directly, even when the proxy setting is invalid.
  const bool direct = proxy.kind == ProxySetting::Kind::kDirect || BypassesProxy(target.host);
  if (!direct && proxy.kind == ProxySetting::Kind::kInvalid) return ERR_PROXY_CONNECTION_FAILED;
  const bool named = !direct && proxy.kind == ProxySetting::Kind::kServer;
  const std::wstring proxy_name = named ? Wide(proxy.server) : std::wstring();
  exchange.via_proxy = !direct;
  exchange.session.reset(WinHttpOpen(
      kUserAgent,
      direct ? WINHTTP_ACCESS_TYPE_NO_PROXY
             : (named ? WINHTTP_ACCESS_TYPE_NAMED_PROXY : WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY),
      named ? proxy_name.c_str() : WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!exchange.session) return ERR_FAILED;
  std::string host = target.host;
  // WinHttpConnect wants an IPv6 literal without brackets: "[::1]" becomes "::1".
  if (host.size() > 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
  exchange.connection.reset(
      WinHttpConnect(exchange.session.get(), Wide(host).c_str(), target.port, 0));
  if (!exchange.connection) return ERR_FAILED;
  // The path and query are canonical already: WinHTTP must not escape them
  // again.
  exchange.request.reset(WinHttpOpenRequest(
      exchange.connection.get(), Wide(method).c_str(), target.path_and_query.c_str(), nullptr,
      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
      (target.secure ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_ESCAPE_DISABLE |
          WINHTTP_FLAG_ESCAPE_DISABLE_QUERY));
  if (!exchange.request) return ERR_FAILED;
  // Redirects are followed here, where each hop's URL is known; no cookies
  // and no automatic logon, as a request without stored credentials.
  DWORD redirects = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  DWORD no_cookies = WINHTTP_DISABLE_COOKIES;
  DWORD logon = WINHTTP_AUTOLOGON_SECURITY_LEVEL_HIGH;
  WinHttpSetOption(exchange.request.get(), WINHTTP_OPTION_REDIRECT_POLICY, &redirects,
                   sizeof(redirects));
  WinHttpSetOption(exchange.request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &no_cookies,
                   sizeof(no_cookies));
  WinHttpSetOption(exchange.request.get(), WINHTTP_OPTION_AUTOLOGON_POLICY, &logon, sizeof(logon));
  return ERR_NONE;
}

// Asks the client for credentials for the challenge in |head| and sets them
// on the request; false when there are none to send again with.
bool ProvideCredentials(UrlTransfer& transfer, const Exchange& exchange, const Target& target,
                        const ProxySetting& proxy, const ResponseHead& head) {
  DWORD supported = 0;
  DWORD first = 0;
  DWORD auth_target = 0;
  // A 401 or 407 with no scheme WinHTTP can answer is handed on as a normal response.
  if (!WinHttpQueryAuthSchemes(exchange.request.get(), &supported, &first, &auth_target) ||
      supported == 0) {
    return false;
  }
  AuthQuestion question;
  // 407 comes from the proxy, so its challenge is read from Proxy-Authenticate.
  question.is_proxy = head.status == 407;
  const auto [scheme, realm] = ParseAuthChallenge(
      head.Find(question.is_proxy ? "Proxy-Authenticate" : "WWW-Authenticate").value_or(""));
  question.scheme = scheme;
  question.realm = realm;
  if (question.is_proxy) {
    // The system's proxy is not known here by name.
    const size_t colon = proxy.server.rfind(':');
    // A server such as "proxy:8080" gives host "proxy" and port 8080. With no colon, the host
    // stays empty and the port stays 0.
    if (colon != std::string::npos) {
      question.host = proxy.server.substr(0, colon);
      question.port = std::atoi(proxy.server.c_str() + colon + 1);
    }
  } else {
    question.host = target.host;
    question.port = target.port;
  }
  const std::optional<Credentials> credentials = transfer.AskCredentials(std::move(question));
  if (!credentials) return false;
  // WinHTTP's preferred scheme is used when it is supported. Otherwise the lowest supported bit is
  // used: with supported 0b0110, ~supported + 1 isolates 0b0010.
  const DWORD chosen = (first & supported) ? first : (supported & (~supported + 1));
  return WinHttpSetCredentials(exchange.request.get(), auth_target, chosen,
                               Wide(credentials->username).c_str(),
                               Wide(credentials->password).c_str(), nullptr) != FALSE;
}

void ReadBody(UrlTransfer& transfer, const Exchange& exchange, int64_t expected) {
  std::vector<char> buffer(kReadBytes);
  int64_t received = 0;
  for (;;) {
    // Wine fills a large read only when the whole size has arrived, so each
    // read asks for what is there.
    DWORD available = 0;
    DWORD read = 0;
    if (!WinHttpQueryDataAvailable(exchange.request.get(), &available) ||
        (available > 0 && !WinHttpReadData(exchange.request.get(), buffer.data(),
                                           std::min(available, kReadBytes), &read))) {
      return transfer.ReportEnd(UR_FAILED, MapWinHttpError(GetLastError(), exchange.via_proxy));
    }
    if (read == 0) break;
    received += read;
    // False means the UI thread canceled; the request ends there without a report.
    if (!transfer.ReportData(buffer.data(), read)) return;
  }
  // A body shorter than the announced length fails. A longer one, or one with no length (-1),
  // succeeds.
  if (expected >= 0 && received < expected) {
    return transfer.ReportEnd(UR_FAILED, ERR_CONTENT_LENGTH_MISMATCH);
  }
  transfer.ReportEnd(UR_SUCCESS, ERR_NONE);
}

void RunTransfer(UrlTransfer& transfer, TransferPlan plan) {
  std::string url = std::move(plan.url);
  std::string method = std::move(plan.method);
  for (int redirects = 0;; ++redirects) {
    if (transfer.IsCanceled()) return;
    Target target;
    if (const cef_errorcode_t error = ParseTarget(url, redirects > 0, target); error != ERR_NONE) {
      return transfer.ReportEnd(UR_FAILED, error);
    }
    // Later hops resolve against the canonical spec, and it is also the URL reported in the head.
    url = target.spec;
    Exchange exchange;
    if (const cef_errorcode_t error = OpenExchange(plan.proxy, target, method, exchange);
        error != ERR_NONE) {
      return transfer.ReportEnd(UR_FAILED, error);
    }
    ResponseHead head;
    for (;;) {
      if (!WinHttpSendRequest(exchange.request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                              WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
          !WinHttpReceiveResponse(exchange.request.get(), nullptr)) {
        return transfer.ReportEnd(UR_FAILED, MapWinHttpError(GetLastError(), exchange.via_proxy));
      }
      head = ReadHead(exchange.request.get(), url);
      // Only 401 and 407 are answered. The loop sends again on the same handle until credentials
      // are refused or another status arrives.
      if (head.status != 401 && head.status != 407) break;
      if (!ProvideCredentials(transfer, exchange, target, plan.proxy, head)) break;
    }
    // A cancel during a credential question lands here, before any redirect or head is reported.
    if (transfer.IsCanceled()) return;

    const std::optional<std::string> location = head.Find("Location");
    // A 3xx without a Location header is treated as a final response, body included.
    if (IsRedirect(head.status) && location) {
      if (redirects == kMaxRedirects) return transfer.ReportEnd(UR_FAILED, ERR_TOO_MANY_REDIRECTS);
      url = ResolveRedirectLocation(url, *location);
      if (url.empty()) return transfer.ReportEnd(UR_FAILED, ERR_INVALID_REDIRECT);
      // 303 turns any method except HEAD into GET. 301 and 302 change only POST; 307 and 308 keep
      // the method.
      if ((head.status == 303 && method != "HEAD") ||
          ((head.status == 301 || head.status == 302) && method == "POST")) {
        method = "GET";
      }
      // The handles in |exchange| close here, so each hop opens a fresh session.
      continue;
    }
    const int64_t expected = ContentLength(head, method);
    transfer.ReportHead(std::move(head), expected);
    // The head is reported before the body, which matches the order TakeNews hands them out.
    return ReadBody(transfer, exchange, expected);
  }
}

void WorkerEnded() {
  std::lock_guard lock(g_workers_mutex);
  --g_workers;
  // Wakes WaitForTransferWorkers so it can check the count again.
  g_workers_ended.notify_all();
}

}  // namespace

void StartTransferWorker(std::shared_ptr<UrlTransfer> transfer, TransferPlan plan) {
  {
    std::lock_guard lock(g_workers_mutex);
    // The count goes up before the thread exists, so a shutdown wait cannot miss a worker that is
    // just starting.
    ++g_workers;
  }
  try {
    // The lambda holds its own shared_ptr, so the transfer outlives its request until the worker
    // ends.
    std::thread([transfer, plan = std::move(plan)]() mutable {
      RunTransfer(*transfer, std::move(plan));
      WorkerEnded();
    }).detach();
  } catch (const std::system_error&) {
    // No thread could be started: the count is undone and the request ends as failed through the
    // usual news path.
    WorkerEnded();
    transfer->ReportEnd(UR_FAILED, ERR_FAILED);
  }
}

void WaitForTransferWorkers() {
  std::unique_lock lock(g_workers_mutex);
  // Returns only once every started worker has called WorkerEnded.
  g_workers_ended.wait(lock, [] { return g_workers == 0; });
}

}  // namespace cef_internal
