/*
 * Opens a WinHTTP WebSocket to a ws URL and exchanges whole UTF-8 text messages over it. Connect
 * parses the URL and upgrades a GET request, and the object keeps the session, connection and
 * socket handles. Send and Shutdown share a mutex, so no send can start after shutdown. Receive
 * joins fragments into one message and fails on a close, an error or an oversized message.
 */
#include "src/engine/web_socket.h"

#include <vector>

#include "include/cef_parser.h"

namespace {

// Each receive call fills at most 64 KiB, and a longer message arrives over several calls.
constexpr DWORD kReceiveChunk = 64 * 1024;
// Nothing the engine sends is larger than a screen's frame; anything beyond
// this is a broken peer.
constexpr size_t kMaxMessage = 256 * 1024 * 1024;
// The status code sent with the close frame on shutdown.
constexpr USHORT kNormalClosure = 1000;
constexpr int kConnectTimeoutMs = 10000;

std::wstring Part(const cef_string_t& part) { return CefString(&part).ToWString(); }

}  // namespace

std::unique_ptr<WebSocket> WebSocket::Connect(const std::string& url) {
  CefURLParts parts;
  // Only plain ws with a host is accepted, so a wss URL gives null.
  if (!CefParseURL(url, parts) || Part(parts.scheme) != L"ws" || Part(parts.host).empty()) {
    return nullptr;
  }
  const std::wstring port_text = Part(parts.port);
  // With no port in the URL, port 80 is used.
  const INTERNET_PORT port = port_text.empty()
                                 ? INTERNET_DEFAULT_HTTP_PORT
                                 : static_cast<INTERNET_PORT>(_wtoi(port_text.c_str()));
  std::wstring host = Part(parts.host);
  // An IPv6 literal goes to WinHTTP without its brackets.
  if (host.size() > 2 && host.front() == L'[') host = host.substr(1, host.size() - 2);
  std::wstring path = Part(parts.path);
  if (const std::wstring query = Part(parts.query); !query.empty()) path += L"?" + query;

  // The engine is reached directly, never through a proxy.
  UniqueInternet session(WinHttpOpen(L"Tavrin", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                     WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return nullptr;
  // A receive on the socket waits as long as the engine is quiet.
  WinHttpSetTimeouts(session.get(), kConnectTimeoutMs, kConnectTimeoutMs, kConnectTimeoutMs, 0);
  UniqueInternet connection(WinHttpConnect(session.get(), host.c_str(), port, 0));
  if (!connection) return nullptr;
  UniqueInternet request(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
  if (!request ||
      !WinHttpSetOption(request.get(), WINHTTP_OPTION_UPGRADE_TO_WEB_SOCKET, nullptr, 0) ||
      !WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr)) {
    return nullptr;
  }
  DWORD status = 0;
  DWORD size = sizeof(status);
  // Only status 101 (switching protocols) means the server accepted the upgrade.
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) ||
      status != HTTP_STATUS_SWITCH_PROTOCOLS) {
    return nullptr;
  }
  // The request handle is used only to complete the upgrade and is then closed when its wrapper
  // goes.
  UniqueInternet socket(WinHttpWebSocketCompleteUpgrade(request.get(), 0));
  if (!socket) return nullptr;
  return std::unique_ptr<WebSocket>(
      new WebSocket(std::move(session), std::move(connection), std::move(socket)));
}

WebSocket::WebSocket(UniqueInternet session, UniqueInternet connection, UniqueInternet socket)
    : session_(std::move(session)),
      connection_(std::move(connection)),
      socket_(std::move(socket)) {}

WebSocket::~WebSocket() = default;

bool WebSocket::Send(std::string_view text) {
  // The lock orders sends among threads and against Shutdown, so no send starts once shut_down_ is
  // set.
  std::lock_guard lock(send_mutex_);
  if (shut_down_) return false;
  return WinHttpWebSocketSend(socket_.get(), WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE,
                              const_cast<char*>(text.data()),
                              static_cast<DWORD>(text.size())) == NO_ERROR;
}

bool WebSocket::Receive(std::string& message) {
  message.clear();
  // One buffer is reused for every fragment of the message.
  std::vector<char> buffer(kReceiveChunk);
  for (;;) {
    DWORD read = 0;
    WINHTTP_WEB_SOCKET_BUFFER_TYPE type{};
    if (WinHttpWebSocketReceive(socket_.get(), buffer.data(), kReceiveChunk, &read, &type) !=
        NO_ERROR) {
      return false;
    }
    switch (type) {
      case WINHTTP_WEB_SOCKET_UTF8_FRAGMENT_BUFFER_TYPE:
      case WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE:
        // Checked before appending, so message never grows beyond kMaxMessage.
        if (message.size() + read > kMaxMessage) return false;
        message.append(buffer.data(), read);
        if (type == WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE) return true;
        break;
      case WINHTTP_WEB_SOCKET_BINARY_FRAGMENT_BUFFER_TYPE:
      case WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE:
        // The protocol is text only; a binary message is skipped whole.
        if (type == WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE) message.clear();
        break;
      case WINHTTP_WEB_SOCKET_CLOSE_BUFFER_TYPE:
      default:
        // A close frame, or any type this code does not know, ends receiving.
        return false;
    }
  }
}

// Shuts down only once, and later sends return false.
void WebSocket::Shutdown() {
  std::lock_guard lock(send_mutex_);
  if (shut_down_) return;
  shut_down_ = true;
  WinHttpWebSocketShutdown(socket_.get(), kNormalClosure, nullptr, 0);
}
