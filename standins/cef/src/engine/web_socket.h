#ifndef CEF_SRC_ENGINE_WEB_SOCKET_H_
#define CEF_SRC_ENGINE_WEB_SOCKET_H_

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "src/engine/winhttp_handle.h"

// A client WebSocket over WinHTTP that carries text messages. One thread may
// receive while others send; sends are taken one at a time.
//
// WinHTTP does not end a receive in progress when its handle is closed (under
// Wine the receive blocks for good), so the receiving thread stops only when
// the peer closes or goes away: Shutdown() asks the peer to close.
class WebSocket {
 public:
  // Opens ws://host:port/path; null when |url| is no such URL or the
  // upgrade fails.
  static std::unique_ptr<WebSocket> Connect(const std::string& url);
  ~WebSocket();

  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  // False once the connection has failed or closed.
  bool Send(std::string_view text);
  // Waits for the next whole text message; false once the connection has
  // ended (closed by either side or broken).
  bool Receive(std::string& message);
  // Sends the closing handshake; a Receive in progress then returns false.
  void Shutdown();

 private:
  WebSocket(UniqueInternet session, UniqueInternet connection, UniqueInternet socket);

  UniqueInternet session_;
  UniqueInternet connection_;
  UniqueInternet socket_;
  std::mutex send_mutex_;
  bool shut_down_ = false;  // under send_mutex_
};

#endif  // CEF_SRC_ENGINE_WEB_SOCKET_H_
