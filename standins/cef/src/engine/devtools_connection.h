#ifndef CEF_SRC_ENGINE_DEVTOOLS_CONNECTION_H_
#define CEF_SRC_ENGINE_DEVTOOLS_CONNECTION_H_

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "include/cef_values.h"
#include "src/engine/devtools_message.h"
#include "src/engine/screencast_frames.h"
#include "src/engine/web_socket.h"

// One connection to the engine's DevTools endpoint. Commands are sent from
// any thread; a reader thread takes the engine's messages and hands them to
// the UI thread in the order they came: each reply to its command's
// callback, each event to the event sink. Screencast frames take a way of
// their own: the reader acknowledges each at once, so the engine goes on
// with the next while this one is decoded and drawn, and hands it to the
// frame sink. When the connection ends, the callbacks still waiting get an
// error and the closed sink runs, once.
class DevToolsConnection : public std::enable_shared_from_this<DevToolsConnection> {
 public:
  using ReplyCallback =
      std::function<void(CefRefPtr<CefDictionaryValue> result, const std::string& error)>;
  struct Sinks {
    std::function<void(const DevToolsMessage& event)> on_event;  // UI thread
    std::function<void()> on_closed;                             // UI thread
    std::function<void(engine::ScreencastFrame frame)> on_frame;  // reader thread
  };

  // Connects to a ws:// URL and starts reading; null when no connection
  // could be made.
  static std::shared_ptr<DevToolsConnection> Open(const std::string& url, Sinks sinks);
  ~DevToolsConnection();

  // Sends a command; |reply| runs on the UI thread with its result or error.
  // Returns the command's id, or 0 when the connection has ended (|reply| is
  // then not called).
  int Send(const std::string& method, CefRefPtr<CefDictionaryValue> params,
           const std::string& session, ReplyCallback reply = nullptr);
  // Sends a command and waits for its reply, at most |timeout_ms|; for
  // start-up, before the message loop runs. Null on error or time-out.
  CefRefPtr<CefDictionaryValue> Call(const std::string& method,
                                     CefRefPtr<CefDictionaryValue> params, int timeout_ms,
                                     std::string* error = nullptr);
  struct Command {
    std::string method;
    CefRefPtr<CefDictionaryValue> params;
  };
  // Sends |commands| one after the other without waiting in between, then
  // waits for all their replies, at most |timeout_ms| in all: the engine
  // works through them while the replies travel back. Their results in the
  // commands' order; empty when any failed or did not come (|error| says
  // which, the first in order).
  std::vector<CefRefPtr<CefDictionaryValue>> CallAll(const std::vector<Command>& commands,
                                                     int timeout_ms, std::string* error = nullptr);
  // Ends the connection: asks the engine to close and waits a while for the
  // reader. Replies and events still queued are dropped. UI thread.
  void Close();
  bool closed() const { return closed_; }

 private:
  struct Waiter {
    bool done = false;
    std::string error;
    DevToolsMessage reply;
  };

  DevToolsConnection(std::unique_ptr<WebSocket> socket, Sinks sinks);
  void ReadLoop();
  // Reader thread: acknowledges |frame| and hands it on.
  void TakeFrame(engine::ScreencastFrame frame);
  void Queue(DevToolsMessage message);
  void DeliverQueued();
  void DeliverClosed();

  std::unique_ptr<WebSocket> socket_;
  Sinks sinks_;
  std::atomic<int> last_id_{0};
  std::atomic<bool> closed_{false};

  std::mutex mutex_;
  std::condition_variable waiter_signal_;
  std::map<int, ReplyCallback> replies_;
  std::map<int, Waiter*> waiters_;
  std::deque<DevToolsMessage> queue_;
  bool reader_ended_ = false;
  bool closed_delivered_ = false;  // UI thread

  bool reader_left_ = false;  // under mutex_, signalled by reader_left_signal_
  std::condition_variable reader_left_signal_;
  std::thread reader_;
};

#endif  // CEF_SRC_ENGINE_DEVTOOLS_CONNECTION_H_
