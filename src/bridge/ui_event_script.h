#ifndef TAVRIN_BRIDGE_UI_EVENT_SCRIPT_H_
#define TAVRIN_BRIDGE_UI_EVENT_SCRIPT_H_

#include <string>

#include "include/cef_values.h"

// The one line of script that raises the DOM event "tavrin-cef-event" on the
// page's window with |event| as its detail. The JSON writer's text is valid
// script as it stands (it escapes "<", U+2028 and U+2029 too). Empty when
// the event cannot be written as JSON: such an event is not sent at all.
std::string BuildUiEventScript(CefRefPtr<CefDictionaryValue> event);

#endif  // TAVRIN_BRIDGE_UI_EVENT_SCRIPT_H_
