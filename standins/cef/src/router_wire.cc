/*
 * Builds and reads the message router's process messages. Every message starts with the context
 * and request numbers at indexes 0 and 1, which Start writes and ArgumentsOf checks, followed by
 * arguments for its kind. Queries and answers share one name, the query function's name plus
 * "Msg", so readers tell them apart by argument count and types.
 */
#include "src/router_wire.h"

namespace router_wire {
namespace {

// With a js_query_function of "cefQuery", the name is "cefQueryMsg".
CefString WithSuffix(const CefString& function_name) { return function_name.ToString16() + u"Msg"; }

// The argument list of |message| when it is named |name| and has |size|
// arguments whose first two are the context and request numbers.
CefRefPtr<CefListValue> ArgumentsOf(const CefRefPtr<CefProcessMessage>& message,
                                    const CefString& name, size_t size) {
  // Rejects a null or invalid message, a wrong name, a wrong count, or non-integer numbers, so
  // readers only check the arguments after index 1.
  if (!message || !message->IsValid() || message->GetName() != name) return nullptr;
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  if (!args || args->GetSize() != size || args->GetType(0) != VTYPE_INT ||
      args->GetType(1) != VTYPE_INT) {
    return nullptr;
  }
  return args;
}

CefRefPtr<CefProcessMessage> Start(const CefString& name, int context_id, int request_id) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  // Index 0 is the context and index 1 the request, the layout ArgumentsOf expects.
  args->SetInt(0, context_id);
  args->SetInt(1, request_id);
  return message;
}

}  // namespace

CefString QueryMessageName(const CefMessageRouterConfig& config) {
  return WithSuffix(config.js_query_function);
}

CefString CancelMessageName(const CefMessageRouterConfig& config) {
  return WithSuffix(config.js_cancel_function);
}

CefRefPtr<CefProcessMessage> BuildQuery(const CefMessageRouterConfig& config,
                                        const QueryMessage& query) {
  CefRefPtr<CefProcessMessage> message =
      Start(QueryMessageName(config), query.context_id, query.request_id);
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  args->SetString(2, query.request);
  // A query has 4 arguments: the numbers, the text, and whether it stays open for more answers.
  args->SetBool(3, query.persistent);
  return message;
}

CefRefPtr<CefProcessMessage> BuildCancel(const CefMessageRouterConfig& config,
                                         const CancelMessage& cancel) {
  return Start(CancelMessageName(config), cancel.context_id, cancel.request_id);
}

CefRefPtr<CefProcessMessage> BuildAnswer(const CefMessageRouterConfig& config,
                                         const AnswerMessage& answer) {
  CefRefPtr<CefProcessMessage> message =
      Start(QueryMessageName(config), answer.context_id, answer.request_id);
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  args->SetBool(2, answer.success);
  // A success carries 4 arguments and a failure 5; ReadAnswer tells them apart by that count and
  // by the bool at index 2.
  if (answer.success) {
    args->SetString(3, answer.response);
  } else {
    args->SetInt(3, answer.error_code);
    args->SetString(4, answer.error_message);
  }
  return message;
}

std::optional<QueryMessage> ReadQuery(const CefMessageRouterConfig& config,
                                      CefRefPtr<CefProcessMessage> message) {
  CefRefPtr<CefListValue> args = ArgumentsOf(message, QueryMessageName(config), 4);
  // Index 2 must be a string and index 3 a bool; anything else is not a query.
  if (!args || args->GetType(2) != VTYPE_STRING || args->GetType(3) != VTYPE_BOOL) {
    return std::nullopt;
  }
  return QueryMessage{args->GetInt(0), args->GetInt(1), args->GetString(2), args->GetBool(3)};
}

std::optional<CancelMessage> ReadCancel(const CefMessageRouterConfig& config,
                                        CefRefPtr<CefProcessMessage> message) {
  CefRefPtr<CefListValue> args = ArgumentsOf(message, CancelMessageName(config), 2);
  // A cancel is exactly the two numbers.
  if (!args) return std::nullopt;
  return CancelMessage{args->GetInt(0), args->GetInt(1)};
}

std::optional<AnswerMessage> ReadAnswer(const CefMessageRouterConfig& config,
                                        CefRefPtr<CefProcessMessage> message) {
  const CefString name = QueryMessageName(config);
  // A success needs exactly 4 arguments, with true at index 2 and a string at index 3.
  if (CefRefPtr<CefListValue> args = ArgumentsOf(message, name, 4);
      args && args->GetType(2) == VTYPE_BOOL && args->GetBool(2) &&
      args->GetType(3) == VTYPE_STRING) {
    AnswerMessage answer{args->GetInt(0), args->GetInt(1), true};
    answer.response = args->GetString(3);
    return answer;
  }
  // A failure needs exactly 5 arguments, with false at index 2, an integer code and a string
  // message.
  if (CefRefPtr<CefListValue> args = ArgumentsOf(message, name, 5);
      args && args->GetType(2) == VTYPE_BOOL && !args->GetBool(2) &&
      args->GetType(3) == VTYPE_INT && args->GetType(4) == VTYPE_STRING) {
    AnswerMessage answer{args->GetInt(0), args->GetInt(1), false};
    answer.error_code = args->GetInt(3);
    answer.error_message = args->GetString(4);
    return answer;
  }
  // Anything else gives nothing, including a query of the same name, whose index 2 holds a string
  // rather than a bool.
  return std::nullopt;
}

}  // namespace router_wire
