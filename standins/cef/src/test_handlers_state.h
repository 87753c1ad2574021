#ifndef CEF_SRC_TEST_HANDLERS_STATE_H_
#define CEF_SRC_TEST_HANDLERS_STATE_H_

#include "include/cef_browser.h"
#include "include/cef_client.h"

namespace cef_internal {

// The client a test control talks to: the browser host's client, or null.
inline CefRefPtr<CefClient> ClientOf(const CefRefPtr<CefBrowser>& browser) {
  if (!browser) return nullptr;
  CefRefPtr<CefBrowserHost> host = browser->GetHost();
  return host ? host->GetClient() : nullptr;
}

// Drop what the handler test controls keep (the open context menu, the
// simulated downloads), so that no browser outlives the runtime through
// them. Called by CefShutdown on the UI thread.
void ForgetContextMenu();
void ForgetDownloads();

}  // namespace cef_internal

#endif  // CEF_SRC_TEST_HANDLERS_STATE_H_
