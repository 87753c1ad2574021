#ifndef CEF_INCLUDE_TEST_CEF_TEST_QUERY_H_
#define CEF_INCLUDE_TEST_CEF_TEST_QUERY_H_

#include <vector>

#include "include/cef_browser.h"
#include "include/cef_frame.h"

// Test control: plays the renderer's half of the message router, the part
// that page script reaches through window.cefQuery and cefQueryCancel. Uses
// the default router configuration ("cefQuery", "cefQueryCancel"). UI thread
// only.
namespace cef_test {

// The renderer's number for a query it sent: not the id that the browser
// side's handler sees.
using QueryId = int;

// One answer as the page's onSuccess or onFailure would receive it.
struct QueryAnswer {
  bool success = false;
  CefString response;  // Success's text
  int error_code = 0;  // Failure's code and message
  CefString error_message;
  // The page saw a cancellation because the handler let go of the
  // callback without answering; never set for an answer the handler gave,
  // even one with the same code and message.
  bool released = false;
};

// Calls cefQuery from |frame| (main frame or sub-frame) of |browser|: builds
// the renderer's message and hands it to the browser's client through
// CefClient::OnProcessMessageReceived, as the renderer process would. Returns
// the query's id, or 0 when there is no frame or the browser has no host or
// client to deliver to.
QueryId SendQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                  const CefString& request, bool persistent = false);

// Calls cefQueryCancel for |query_id| from |frame| of |browser|. Returns false
// when the id is unknown or the message could not be delivered.
bool CancelQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, QueryId query_id);

// Every answer that reached the renderer for |query_id|, in arrival order:
// none while it is open, one once a query has ended; a persistent query gets
// its successes and at most one final failure. Anything more is a fault of
// the browser side. Empty for an unknown id.
std::vector<QueryAnswer> GetAnswers(QueryId query_id);

}  // namespace cef_test

#endif  // CEF_INCLUDE_TEST_CEF_TEST_QUERY_H_
