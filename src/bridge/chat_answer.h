#ifndef TAVRIN_BRIDGE_CHAT_ANSWER_H_
#define TAVRIN_BRIDGE_CHAT_ANSWER_H_

#include <string>

#include "include/cef_values.h"

// The interface page's answer to a question, from the outcome of its
// generation: always "ok" and "status"; on success the model's text, and
// the token counts and speed when the model server gave them. A body that
// is no usable chat-completion answer gives "ok" false with
// "invalid-model-response" or "empty-model-response".
CefRefPtr<CefDictionaryValue> ReadChatAnswer(bool success, const std::string& status,
                                             const std::string& body);

#endif  // TAVRIN_BRIDGE_CHAT_ANSWER_H_
