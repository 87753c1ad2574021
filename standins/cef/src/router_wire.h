#ifndef CEF_SRC_ROUTER_WIRE_H_
#define CEF_SRC_ROUTER_WIRE_H_

#include <optional>

#include "include/cef_process_message.h"
#include "include/wrapper/cef_message_router.h"

// The process messages between the two sides of the message router. A query
// is named by the renderer's script context and its request number there.
//
//   query  (renderer -> browser) "<js_query_function>Msg":
//          [int context, int request, string text, bool persistent]
//   cancel (renderer -> browser) "<js_cancel_function>Msg":
//          [int context, int request]
//   answer (browser -> renderer) "<js_query_function>Msg":
//          [int context, int request, bool true, string response] or
//          [int context, int request, bool false, int code, string message]
//
// Readers accept exactly these shapes and nothing else.
namespace router_wire {

// What a query fails with when it is cancelled, or when no handler takes it.
inline constexpr int kCanceledErrorCode = -1;
inline constexpr char kCanceledErrorMessage[] = "The query has been canceled";

struct QueryMessage {
  int context_id = 0;
  int request_id = 0;
  CefString request;
  bool persistent = false;
};

struct CancelMessage {
  int context_id = 0;
  int request_id = 0;
};

struct AnswerMessage {
  int context_id = 0;
  int request_id = 0;
  bool success = false;
  CefString response;  // success only
  int error_code = 0;  // failure only
  CefString error_message;
};

CefString QueryMessageName(const CefMessageRouterConfig& config);
CefString CancelMessageName(const CefMessageRouterConfig& config);

CefRefPtr<CefProcessMessage> BuildQuery(const CefMessageRouterConfig& config,
                                        const QueryMessage& query);
CefRefPtr<CefProcessMessage> BuildCancel(const CefMessageRouterConfig& config,
                                         const CancelMessage& cancel);
CefRefPtr<CefProcessMessage> BuildAnswer(const CefMessageRouterConfig& config,
                                         const AnswerMessage& answer);

// Each returns nothing when |message| has another name or shape.
std::optional<QueryMessage> ReadQuery(const CefMessageRouterConfig& config,
                                      CefRefPtr<CefProcessMessage> message);
std::optional<CancelMessage> ReadCancel(const CefMessageRouterConfig& config,
                                        CefRefPtr<CefProcessMessage> message);
std::optional<AnswerMessage> ReadAnswer(const CefMessageRouterConfig& config,
                                        CefRefPtr<CefProcessMessage> message);

}  // namespace router_wire

#endif  // CEF_SRC_ROUTER_WIRE_H_
