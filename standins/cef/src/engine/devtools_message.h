#ifndef CEF_SRC_ENGINE_DEVTOOLS_MESSAGE_H_
#define CEF_SRC_ENGINE_DEVTOOLS_MESSAGE_H_

#include <string>

#include "include/cef_values.h"

// One message from the engine: a command's reply or an event. |params| (an
// event's parameters or a reply's result) refers into |root|, which keeps it
// alive; whoever keeps |params| longer than the message copies it.
struct DevToolsMessage {
  int id = 0;           // a reply's command id; 0 for an event
  std::string session;  // the session it belongs to; empty for the browser's
  std::string method;   // an event's name
  std::string error;    // a failed command's error message
  CefRefPtr<CefValue> root;
  CefRefPtr<CefDictionaryValue> params;
};

#endif  // CEF_SRC_ENGINE_DEVTOOLS_MESSAGE_H_
