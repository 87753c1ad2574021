#ifndef TAVRIN_LOCAL_AI_LOOPBACK_HTTP_H_
#define TAVRIN_LOCAL_AI_LOOPBACK_HTTP_H_

#include <windows.h>

#include <cstdint>
#include <string>

// Plain HTTP to the local model server on 127.0.0.1, with its key as a
// bearer token.

// Each step of a /health check (resolution, connection, sending, receiving)
// waits at most this long.
inline constexpr int kHealthTimeoutMs = 1'000;
// The steps of a chat exchange: the server answers once the whole reply is
// generated, so receiving waits longest.
inline constexpr int kChatResolveTimeoutMs = 10'000;
inline constexpr int kChatConnectTimeoutMs = 10'000;
inline constexpr int kChatSendTimeoutMs = 180'000;
inline constexpr int kChatReceiveTimeoutMs = 180'000;

// True only when the GET is answered with status 200 within the time-out
// (applied to resolution, connection, sending and receiving alike).
bool HttpGetAuthorized(std::uint16_t port, const std::string& key, const std::wstring& path,
                       int timeoutMs);

// POSTs a chat-completion request. True when a status 200 answer was read
// completely into `answer` (raw). Otherwise `error` names the failure and
// `answer` holds whatever was read before it.
bool PostChatCompletion(std::uint16_t port, const std::string& key, const std::string& body,
                        std::string& answer, std::string& error);

// The largest answer accepted from the model server.
inline constexpr size_t kMaxChatAnswerBytes = 2'097'152;

#endif  // TAVRIN_LOCAL_AI_LOOPBACK_HTTP_H_
