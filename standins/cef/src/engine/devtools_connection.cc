/*
 * Runs one DevTools WebSocket connection. WriteCommand turns commands into JSON, and a reader
 * thread parses what comes back and routes it. Screencast frames are acknowledged and handed to
 * the frame sink on the reader thread. Replies that a blocking CallAll waits for are filled in
 * under mutex_ and signalled. Other replies with callbacks, and events, go to queue_ and reach the
 * UI thread in batches through posted tasks. The reader holds a shared_ptr while it runs, and
 * posted tasks hold only weak_ptrs, so a task that outlives the connection does nothing.
 */
#include "src/engine/devtools_connection.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "include/cef_parser.h"
#include "src/runtime_tasks.h"

namespace {

// How long closing waits for the engine to answer the closing handshake.
constexpr auto kCloseWait = std::chrono::seconds(5);

// Params default to an empty object, and sessionId is written only for a non-empty session; id 3
// with no session gives just id, method and params.
std::string WriteCommand(int id, const std::string& method, CefRefPtr<CefDictionaryValue> params,
                         const std::string& session) {
  CefRefPtr<CefDictionaryValue> command = CefDictionaryValue::Create();
  command->SetInt("id", id);
  command->SetString("method", method);
  command->SetDictionary("params", params ? params : CefDictionaryValue::Create());
  if (!session.empty()) command->SetString("sessionId", session);
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(command);
  return CefWriteJSON(value, JSON_WRITER_DEFAULT).ToString();
}

// Reads one message of the engine; nothing when it is not a JSON object.
std::optional<DevToolsMessage> ReadMessage(const std::string& text) {
  CefRefPtr<CefValue> root = CefParseJSON(text.data(), text.size(), JSON_PARSER_RFC);
  if (!root || root->GetType() != VTYPE_DICTIONARY) return std::nullopt;
  CefRefPtr<CefDictionaryValue> body = root->GetDictionary();
  DevToolsMessage message;
  message.root = root;
  message.session = body->GetString("sessionId").ToString();
  // An id makes the message a reply. An error without message text still reads as "error", so
  // CallAll never takes a failed reply for a success.
  if (body->GetType("id") == VTYPE_INT) {
    message.id = body->GetInt("id");
    if (body->GetType("error") == VTYPE_DICTIONARY) {
      message.error = body->GetDictionary("error")->GetString("message").ToString();
      if (message.error.empty()) message.error = "error";
    }
    message.params = body->GetType("result") == VTYPE_DICTIONARY ? body->GetDictionary("result")
                                                                 : CefDictionaryValue::Create();
    return message;
  }
  // Without an id the message is an event, and it must name a method.
  message.method = body->GetString("method").ToString();
  if (message.method.empty()) return std::nullopt;
  message.params = body->GetType("params") == VTYPE_DICTIONARY ? body->GetDictionary("params")
                                                               : CefDictionaryValue::Create();
  return message;
}

}  // namespace

std::shared_ptr<DevToolsConnection> DevToolsConnection::Open(const std::string& url, Sinks sinks) {
  std::unique_ptr<WebSocket> socket = WebSocket::Connect(url);
  if (!socket) return nullptr;
  std::shared_ptr<DevToolsConnection> connection(
      new DevToolsConnection(std::move(socket), std::move(sinks)));
  // The reader keeps the connection alive for as long as it reads.
  connection->reader_ = std::thread([connection] { connection->ReadLoop(); });
  return connection;
}

DevToolsConnection::DevToolsConnection(std::unique_ptr<WebSocket> socket, Sinks sinks)
    : socket_(std::move(socket)), sinks_(std::move(sinks)) {}

DevToolsConnection::~DevToolsConnection() {
  if (!reader_.joinable()) return;
  // The reader itself let go of the last reference.
  if (reader_.get_id() == std::this_thread::get_id()) {
    // Joining its own thread could never finish, so the reader detaches itself; it is about to
    // return anyway.
    reader_.detach();
  } else {
    reader_.join();
  }
}

int DevToolsConnection::Send(const std::string& method, CefRefPtr<CefDictionaryValue> params,
                             const std::string& session, ReplyCallback reply) {
  if (closed_) return 0;
  const int id = ++last_id_;
  // The callback is stored before sending, so the reader cannot see the reply before the callback
  // is in place.
  if (reply) {
    std::lock_guard lock(mutex_);
    replies_[id] = std::move(reply);
  }
  // On a failed send the callback is dropped uncalled, as the 0 return promises.
  if (!socket_->Send(WriteCommand(id, method, params, session))) {
    std::lock_guard lock(mutex_);
    replies_.erase(id);
    return 0;
  }
  return id;
}

CefRefPtr<CefDictionaryValue> DevToolsConnection::Call(const std::string& method,
                                                       CefRefPtr<CefDictionaryValue> params,
                                                       int timeout_ms, std::string* error) {
  std::vector<CefRefPtr<CefDictionaryValue>> results =
      CallAll({{method, params}}, timeout_ms, error);
  return results.empty() ? nullptr : results.front();
}

std::vector<CefRefPtr<CefDictionaryValue>> DevToolsConnection::CallAll(
    const std::vector<Command>& commands, int timeout_ms, std::string* error) {
  // Waiters live in this stack frame. waiters_ holds pointers to them only until they are erased
  // below, and the reader writes through them only under mutex_.
  std::vector<Waiter> waiters(commands.size());
  std::vector<int> ids;
  std::unique_lock lock(mutex_);
  if (closed_ || reader_ended_) {
    if (error) *error = "the engine connection has ended";
    return {};
  }
  for (Waiter& waiter : waiters) {
    ids.push_back(++last_id_);
    waiters_[ids.back()] = &waiter;
  }
  // The lock is released while sending, so the reader can record replies that arrive meanwhile.
  lock.unlock();
  bool sent = true;
  for (size_t i = 0; i < commands.size() && sent; ++i) {
    sent = socket_->Send(WriteCommand(ids[i], commands[i].method, commands[i].params, std::string()));
  }
  lock.lock();
  const auto all_done = [&] {
    return std::all_of(waiters.begin(), waiters.end(), [](const Waiter& w) { return w.done; });
  };
  // After a failed send nothing is waited for, and the commands left unanswered report no answer.
  // Otherwise the wait ends when all are done, the reader ends, or timeout_ms passes in all.
  if (sent) {
    waiter_signal_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                            [&] { return all_done() || reader_ended_; });
  }
  for (const int id : ids) waiters_.erase(id);
  std::vector<CefRefPtr<CefDictionaryValue>> results;
  for (const Waiter& waiter : waiters) {
    if (!waiter.done || !waiter.error.empty()) {
      if (error) *error = waiter.done ? waiter.error : "no answer from the engine";
      return {};
    }
    // The result refers into the reply's tree, which goes with the waiter.
    results.push_back(waiter.reply.params->Copy(false));
  }
  return results;
}

void DevToolsConnection::ReadLoop() {
  std::string text;
  // Frames are tried on the raw text before it is parsed as JSON.
  while (socket_->Receive(text)) {
    if (std::optional<engine::ScreencastFrame> frame = engine::TakeScreencastFrame(text)) {
      TakeFrame(std::move(*frame));
      continue;
    }
    std::optional<DevToolsMessage> message = ReadMessage(text);
    if (!message) continue;
    if (message->id != 0) {
      std::lock_guard lock(mutex_);
      // A waited-for reply is filled in here rather than queued, since CallAll blocks the UI
      // thread that would deliver it.
      if (const auto waiter = waiters_.find(message->id); waiter != waiters_.end()) {
        waiter->second->done = true;
        waiter->second->error = message->error;
        waiter->second->reply = std::move(*message);
        waiter_signal_.notify_all();
        continue;
      }
      // A reply that nobody waits for (most commands) would wake the UI
      // thread for nothing.
      if (!replies_.contains(message->id)) continue;
    } else if (std::optional<engine::ScreencastFrame> frame = engine::ScreencastFrameOf(*message)) {
      TakeFrame(std::move(*frame));
      continue;
    }
    Queue(std::move(*message));
  }
  // Both condition variables are signalled so that CallAll and Close stop waiting. DeliverClosed
  // then runs as a posted task, unless the connection is gone.
  closed_ = true;
  std::lock_guard lock(mutex_);
  reader_ended_ = true;
  waiter_signal_.notify_all();
  reader_left_ = true;
  reader_left_signal_.notify_all();
  std::weak_ptr<DevToolsConnection> weak = weak_from_this();
  PostRuntimeTask([weak] {
    if (auto connection = weak.lock()) connection->DeliverClosed();
  });
}

void DevToolsConnection::TakeFrame(engine::ScreencastFrame frame) {
  CefRefPtr<CefDictionaryValue> ack = CefDictionaryValue::Create();
  // The acknowledgement names the frame's screencast session in its params, while frame.session
  // picks the target session it is sent on.
  ack->SetInt("sessionId", frame.screencast_session);
  if (const int delay = engine::FrameAckDelayMs(); delay > 0) {
    std::weak_ptr<DevToolsConnection> weak = weak_from_this();
    // A delayed acknowledgement holds back the engine's next frame. If the connection is gone by
    // then, no acknowledgement is sent.
    PostDelayedRuntimeTask(
        [weak, ack, session = frame.session] {
          if (auto connection = weak.lock()) {
            connection->Send("Page.screencastFrameAck", ack, session);
          }
        },
        delay);
  } else {
    Send("Page.screencastFrameAck", ack, frame.session);
  }
  if (sinks_.on_frame) sinks_.on_frame(std::move(frame));
}

void DevToolsConnection::Queue(DevToolsMessage message) {
  bool was_empty = false;
  {
    std::lock_guard lock(mutex_);
    // Only the message that finds the queue empty posts a task; three messages queued before it
    // runs are delivered by that one task.
    was_empty = queue_.empty();
    queue_.push_back(std::move(message));
  }
  // One task delivers everything that is queued when it runs.
  if (!was_empty) return;
  std::weak_ptr<DevToolsConnection> weak = weak_from_this();
  PostRuntimeTask([weak] {
    if (auto connection = weak.lock()) connection->DeliverQueued();
  });
}

void DevToolsConnection::DeliverQueued() {
  std::deque<DevToolsMessage> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping under the lock and calling out after it lets callbacks call Send without deadlock.
    // Messages that arrive meanwhile start a new batch.
    batch.swap(queue_);
  }
  for (DevToolsMessage& message : batch) {
    if (message.id == 0) {
      if (sinks_.on_event) sinks_.on_event(message);
      continue;
    }
    ReplyCallback reply;
    {
      std::lock_guard lock(mutex_);
      const auto found = replies_.find(message.id);
      // A reply whose callback is gone, as after Close cleared replies_, is dropped.
      if (found == replies_.end()) continue;
      reply = std::move(found->second);
      replies_.erase(found);
    }
    reply(message.params, message.error);
  }
}

void DevToolsConnection::DeliverClosed() {
  if (closed_delivered_) return;
  // Replies already queued reach their callbacks with their results before the rest get the error.
  DeliverQueued();
  closed_delivered_ = true;
  std::map<int, ReplyCallback> unanswered;
  {
    std::lock_guard lock(mutex_);
    unanswered.swap(replies_);
  }
  for (auto& [id, reply] : unanswered) reply(CefDictionaryValue::Create(), "the engine has gone");
  if (sinks_.on_closed) sinks_.on_closed();
}

void DevToolsConnection::Close() {
  closed_ = true;
  closed_delivered_ = true;  // nobody is told of an end that was asked for
  socket_->Shutdown();
  std::unique_lock lock(mutex_);
  // Waits up to kCloseWait for the reader to leave ReadLoop after the shutdown.
  const bool left = reader_left_signal_.wait_for(lock, kCloseWait, [this] { return reader_left_; });
  // Cleared under the lock, so no callback runs after Close.
  queue_.clear();
  replies_.clear();
  lock.unlock();
  // A reader that is still waiting on an engine that does not answer keeps
  // the connection alive and ends when the engine does.
  if (left) {
    reader_.join();
  } else {
    reader_.detach();
  }
}
