#ifndef TAVRIN_BRIDGE_CHAT_REQUEST_H_
#define TAVRIN_BRIDGE_CHAT_REQUEST_H_

#include <string>

// The chat-completion request for one question, as compact JSON: the local
// model's name and sampling values, the system text in English when
// |language| is exactly "en" and in Turkish otherwise, and one user message
// with the prompt and, behind a separator that marks it as untrusted, the
// page context (left out when empty).
std::string BuildChatRequestBody(const std::string& prompt, const std::string& context,
                                 const std::string& language);

#endif  // TAVRIN_BRIDGE_CHAT_REQUEST_H_
