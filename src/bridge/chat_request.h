#ifndef TAVRIN_BRIDGE_CHAT_REQUEST_H_
#define TAVRIN_BRIDGE_CHAT_REQUEST_H_

#include <cstddef>
#include <optional>
#include <string>

#include "local_ai/server_command_line.h"

// The longest reply asked of the model, in tokens.
inline constexpr int kReplyMaxTokens = 700;

// Tokens are estimated from UTF-8 bytes, at two bytes a token. The model's
// tokenizer (byte-level BPE) takes about four bytes a token for English and
// Turkish prose and three for Chinese or Japanese; only runs of digits,
// which it takes one digit a token, and rare symbols come near one byte. Two
// overestimates every prose page, also one with a fair share of numbers,
// and lets the window hold a few kilobytes of the page; a page made mostly
// of digits may still be refused by the server.
inline constexpr size_t kBytesPerEstimatedToken = 2;
// What the chat template adds around the two messages and the reply's start.
inline constexpr int kChatTemplateTokens = 32;
// The bytes of the system and user texts together that fit the window with
// room for the longest reply.
inline constexpr size_t kPromptBudgetBytes =
    (kModelContextTokens - kReplyMaxTokens - kChatTemplateTokens) * kBytesPerEstimatedToken;

// The page context that goes with |prompt| so that the question fits the
// model's window: the system text of |language| and the prompt whole, then
// as much of the context's start as fits (cut at a character; empty when
// none fits). Nothing when the system text and the prompt alone do not fit.
std::optional<std::string> FitContextToWindow(const std::string& prompt, std::string context,
                                              const std::string& language);

// The chat-completion request for one question, as compact JSON: the local
// model's name and sampling values, the system text in English when
// |language| is exactly "en" and in Turkish otherwise, and one user message
// with the prompt and, behind a separator that marks it as untrusted, the
// page context (left out when empty).
std::string BuildChatRequestBody(const std::string& prompt, const std::string& context,
                                 const std::string& language);

#endif  // TAVRIN_BRIDGE_CHAT_REQUEST_H_
