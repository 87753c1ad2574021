#ifndef CEF_INCLUDE_CEF_JSDIALOG_HANDLER_H_
#define CEF_INCLUDE_CEF_JSDIALOG_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"

typedef enum {
  JSDIALOGTYPE_ALERT = 0,
  JSDIALOGTYPE_CONFIRM,
  JSDIALOGTYPE_PROMPT,
} cef_jsdialog_type_t;

// Answers a page's dialog; only the first call counts. Released without an
// answer, the dialog is declined.
class CefJSDialogCallback : public virtual CefBaseRefCounted {
 public:
  // |success|: OK (true) or Cancel; |user_input|: a prompt's text.
  virtual void Continue(bool success, const CefString& user_input) = 0;
};

// A page's alert, confirm, prompt and leave prompt. Every method runs on the
// UI thread.
class CefJSDialogHandler : public virtual CefBaseRefCounted {
 public:
  typedef cef_jsdialog_type_t JSDialogType;

  // True to answer through |callback|. False shows the runtime's own dialog,
  // unless |suppress_message| is set to true: then the page is answered
  // Cancel at once.
  virtual bool OnJSDialog(CefRefPtr<CefBrowser> /*browser*/, const CefString& /*origin_url*/,
                          JSDialogType /*dialog_type*/, const CefString& /*message_text*/,
                          const CefString& /*default_prompt_text*/,
                          CefRefPtr<CefJSDialogCallback> /*callback*/,
                          bool& /*suppress_message*/) {
    return false;
  }
  // A leave prompt; true to answer through |callback| (true leaves).
  virtual bool OnBeforeUnloadDialog(CefRefPtr<CefBrowser> /*browser*/,
                                    const CefString& /*message_text*/, bool /*is_reload*/,
                                    CefRefPtr<CefJSDialogCallback> /*callback*/) {
    return false;
  }
  virtual void OnResetDialogState(CefRefPtr<CefBrowser> /*browser*/) {}
  // A dialog of the page closed, whoever answered it.
  virtual void OnDialogClosed(CefRefPtr<CefBrowser> /*browser*/) {}
};

#endif  // CEF_INCLUDE_CEF_JSDIALOG_HANDLER_H_
