/*
 * Gives tests a client whose context-menu, download, drag, keyboard and permission handlers are
 * public fields that each getter returns as set, so an unset field yields a null handler. A test
 * fills the fields it needs and sends events through the fake browser that BrowserWith builds on
 * the client.
 */
#ifndef CEF_TESTS_HANDLER_TEST_CLIENT_H_
#define CEF_TESTS_HANDLER_TEST_CLIENT_H_

#include "include/cef_client.h"
#include "router_fakes.h"

// A client that hands out whichever handlers a test gives it, and a fake
// browser made with it.
class HandlerClient : public CefClient {
 public:
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return context_menu; }
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return download; }
  CefRefPtr<CefDragHandler> GetDragHandler() override { return drag; }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return keyboard; }
  CefRefPtr<CefPermissionHandler> GetPermissionHandler() override { return permission; }

  CefRefPtr<CefContextMenuHandler> context_menu;
  CefRefPtr<CefDownloadHandler> download;
  CefRefPtr<CefDragHandler> drag;
  CefRefPtr<CefKeyboardHandler> keyboard;
  CefRefPtr<CefPermissionHandler> permission;

 private:
  IMPLEMENT_REFCOUNTING(HandlerClient);
};

// The id defaults to 1 for tests that need only one browser.
inline CefRefPtr<CefBrowser> BrowserWith(CefRefPtr<HandlerClient> client, int id = 1) {
  return new router_fakes::FakeBrowser(id, client);
}

#endif  // CEF_TESTS_HANDLER_TEST_CLIENT_H_
