/*
 * Static helpers that give tests direct access to a TavrinHandler's fields. They let a test set
 * the content layout, read the tab map and the active tab, add pending media and context requests
 * under a token and count the entries. The references they return stay bound to the handler, so a
 * test that holds one sees every later change.
 */
#ifndef TAVRIN_BROWSER_TAVRIN_HANDLER_TEST_PEER_H_
#define TAVRIN_BROWSER_TAVRIN_HANDLER_TEST_PEER_H_

#include <map>
#include <string>

#include "browser/tavrin_handler.h"

// Tests read the client's state and set the content layout, which the
// interface page otherwise sets through the bridge.
class TavrinHandlerTestPeer {
 public:
  // Both fields are written before LayoutTabViews runs, so the layout uses the new values.
  static void SetLayout(TavrinHandler& handler, const CefRect& bounds, bool visible) {
    handler.contentBounds = bounds;
    handler.contentVisible = visible;
    handler.LayoutTabViews();
  }
  static const std::string& ActiveTabId(const TavrinHandler& handler) {
    return handler.activeTabId;
  }
  // The map stays owned by the handler. A caller that keeps the reference must not use it after
  // the handler is gone.
  static const std::map<std::string, TabRecord>& Tabs(const TavrinHandler& handler) {
    return handler.tabs;
  }
  static void AddMediaRequest(TavrinHandler& handler, const std::string& token,
                              PendingMediaRequest request) {
    handler.pendingMediaRequests.emplace(token, std::move(request));
  }
  static size_t MediaRequestCount(const TavrinHandler& handler) {
    return handler.pendingMediaRequests.size();
  }
  static void AddContextRequest(TavrinHandler& handler, const std::string& token,
                                PendingContextRequest request) {
    handler.pendingContextRequests.emplace(token, std::move(request));
  }
  static size_t ContextRequestCount(const TavrinHandler& handler) {
    return handler.pendingContextRequests.size();
  }
  // The count includes the interface browser: one more than the tabs that have a browser.
  static size_t BrowserCount(const TavrinHandler& handler) { return handler.browsers.size(); }
};

#endif  // TAVRIN_BROWSER_TAVRIN_HANDLER_TEST_PEER_H_
