#ifndef CEF_INCLUDE_WRAPPER_CEF_MESSAGE_ROUTER_H_
#define CEF_INCLUDE_WRAPPER_CEF_MESSAGE_ROUTER_H_

#include <cstddef>
#include <cstdint>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_process_message.h"
#include "include/cef_v8.h"

// Carries queries from page script (window.cefQuery) to handlers in the
// browser process and their answers back. Both sides must be created with
// equal configurations.
struct CefMessageRouterConfig {
  // The script functions the renderer side defines on every frame's window.
  CefString js_query_function = "cefQuery";
  CefString js_cancel_function = "cefQueryCancel";
  // In CEF, requests and answers longer than this many bytes travel through
  // shared memory. This runtime keeps every message in process memory, so
  // texts of any length arrive whole and the value only has to match.
  size_t message_size_threshold = 16384;
};

// The browser-process side. Everything runs on the UI thread.
class CefMessageRouterBrowserSide : public virtual CefBaseRefCounted {
 public:
  // Answers one query. A non-persistent query takes one answer; a persistent
  // one takes any number of successes until a failure ends it. Calls after
  // the query has ended, been cancelled, or after its router is gone do
  // nothing. Releasing the last reference to the callback of a query that is
  // still open fails the query as cancelled.
  class Callback : public virtual CefBaseRefCounted {
   public:
    virtual void Success(const CefString& response) = 0;
    virtual void Failure(int error_code, const CefString& error_message) = 0;
  };

  // Receives queries. Handlers are asked in order until one takes the query.
  class Handler {
   public:
    using Callback = CefMessageRouterBrowserSide::Callback;

    // Returns true to take the query; the handler then answers it through
    // |callback|, now or later. |query_id| is unique within the router.
    virtual bool OnQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int64_t query_id,
                         const CefString& request, bool persistent, CefRefPtr<Callback> callback) {
      (void)browser, (void)frame, (void)query_id, (void)request, (void)persistent, (void)callback;
      return false;
    }

    // A query this handler took was cancelled before it ended; its callback
    // is silent from now on. Called at most once per query.
    virtual void OnQueryCanceled(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                 int64_t query_id) {
      (void)browser, (void)frame, (void)query_id;
    }

    virtual ~Handler() = default;
  };

  static CefRefPtr<CefMessageRouterBrowserSide> Create(const CefMessageRouterConfig& config);

  // Adds |handler| at the front when |first|, else at the end. Returns false
  // when it is already added. The handler must outlive its registration.
  virtual bool AddHandler(Handler* handler, bool first) = 0;
  // Removes |handler| and cancels the queries it holds. Returns false when it
  // was not added.
  virtual bool RemoveHandler(Handler* handler) = 0;
  // Cancels the open queries of |browser| held by |handler|; an empty
  // argument matches every browser or every handler. The page's query fails
  // as cancelled.
  virtual void CancelPending(CefRefPtr<CefBrowser> browser, Handler* handler) = 0;
  // The number of open queries of |browser| held by |handler|, with the same
  // matching as CancelPending.
  virtual int GetPendingCount(CefRefPtr<CefBrowser> browser, Handler* handler) = 0;

  // The client passes these on. Each cancels the open queries that can no
  // longer be answered: all of the browser's on close, on the end of its
  // renderer and on a main-frame navigation; only the frame's own on a
  // sub-frame navigation.
  virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) = 0;
  virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) = 0;
  virtual void OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) = 0;
  // Returns true when |message| is one of the router's own.
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                        CefProcessId source_process,
                                        CefRefPtr<CefProcessMessage> message) = 0;
};

// The renderer-process side: it defines the query functions in every script
// context and hands answers to the page's callbacks.
//
// No renderer process or script engine runs in this runtime. This side exists
// so that the product's renderer code compiles and runs as it would; it keeps
// track of script contexts and recognises the router's messages. Tests play
// the renderer with the test control in include/test/cef_test_query.h.
class CefMessageRouterRendererSide : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefMessageRouterRendererSide> Create(const CefMessageRouterConfig& config);

  // The number of live script contexts of |browser|, or of every browser when
  // |browser| is empty.
  virtual int GetContextCount(CefRefPtr<CefBrowser> browser) = 0;

  virtual void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefRefPtr<CefV8Context> context) = 0;
  virtual void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefV8Context> context) = 0;
  // Returns true when |message| is one of the router's own answers.
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                        CefProcessId source_process,
                                        CefRefPtr<CefProcessMessage> message) = 0;
};

#endif  // CEF_INCLUDE_WRAPPER_CEF_MESSAGE_ROUTER_H_
