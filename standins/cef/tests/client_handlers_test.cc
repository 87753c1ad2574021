/*
 * Checks that each handler getter on CefClient returns null unless it is overridden. It also
 * checks that the cef_test control functions reach, through a FakeBrowser, the handler its client
 * returns. CentralClient returns itself from all five getters and appends one name per handler
 * call, so the order of calls can be compared. BareClient overrides nothing. The second test also
 * checks the default answers of handler methods that CentralClient leaves alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/cef_client.h"
#include "include/test/cef_test_handlers.h"
#include "router_fakes.h"

namespace {

// One object that is the client and all five handlers, the way a browser's
// central client is usually written; it notes which of its faces was called.
class CentralClient : public CefClient,
                      public CefContextMenuHandler,
                      public CefDownloadHandler,
                      public CefDragHandler,
                      public CefKeyboardHandler,
                      public CefPermissionHandler {
 public:
  // Each getter returns the same refcounted object, seen through a different handler interface.
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }
  CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  CefRefPtr<CefPermissionHandler> GetPermissionHandler() override { return this; }

  void OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                           CefRefPtr<CefContextMenuParams>, CefRefPtr<CefMenuModel>) override {
    calls.push_back("menu");
  }
  // Returning false refuses the download; the test only checks that the call arrived.
  bool CanDownload(CefRefPtr<CefBrowser>, const CefString&, const CefString&) override {
    calls.push_back("download");
    return false;
  }
  void OnDraggableRegionsChanged(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                 const std::vector<CefDraggableRegion>&) override {
    calls.push_back("regions");
  }
  // Returning true marks the key event as consumed, which SendPreKeyEvent reports in its result.
  bool OnPreKeyEvent(CefRefPtr<CefBrowser>, const CefKeyEvent&, CefEventHandle, bool*) override {
    calls.push_back("key");
    return true;
  }
  // The prompt is answered at once through the callback, and true says the handler took it, so
  // ShowPermissionPrompt reads back ACCEPT.
  bool OnShowPermissionPrompt(CefRefPtr<CefBrowser>, uint64_t, const CefString&, uint32_t,
                              CefRefPtr<CefPermissionPromptCallback> callback) override {
    calls.push_back("prompt");
    callback->Continue(CEF_PERMISSION_RESULT_ACCEPT);
    return true;
  }

  // Names in call order, one per handler call.
  std::vector<std::string> calls;

 private:
  IMPLEMENT_REFCOUNTING(CentralClient);
};

// A client that overrides nothing.
class BareClient : public CefClient {
  IMPLEMENT_REFCOUNTING(BareClient);
};

TEST(ClientHandlersTest, BareClientHasNoHandlers) {
  CefRefPtr<CefClient> client = new BareClient();
  EXPECT_FALSE(client->GetContextMenuHandler());
  EXPECT_FALSE(client->GetDownloadHandler());
  EXPECT_FALSE(client->GetDragHandler());
  EXPECT_FALSE(client->GetKeyboardHandler());
  EXPECT_FALSE(client->GetPermissionHandler());
}

TEST(ClientHandlersTest, EachControlReachesItsFaceOfOneClient) {
  CefRefPtr<CentralClient> client = new CentralClient();
  // The fake browser is given the client's raw pointer, while the test's CefRefPtr keeps the
  // client alive.
  CefRefPtr<CefBrowser> browser = new router_fakes::FakeBrowser(1, client.get());
  cef_test::ShowContextMenu(browser, browser->GetMainFrame(), {});
  cef_test::StartDownload(browser, "https://a.test/f", "f", 1);
  cef_test::ReportDraggableRegions(browser, browser->GetMainFrame(), {});
  EXPECT_TRUE(cef_test::SendPreKeyEvent(browser, CefKeyEvent()).consumed);
  EXPECT_EQ(cef_test::ShowPermissionPrompt(browser, 1, "https://a.test", 0)->result,
            CEF_PERMISSION_RESULT_ACCEPT);
  // Each control call must reach its handler exactly once, in the order the controls were called.
  EXPECT_EQ(client->calls,
            (std::vector<std::string>{"menu", "download", "regions", "key", "prompt"}));
  // Handlers left at their defaults answer as the runtime expects.
  CefRefPtr<CefContextMenuHandler> menu = client.get();
  // Methods left at their defaults return false: the menu command is not handled, and download and
  // media access are not taken over.
  EXPECT_FALSE(
      menu->OnContextMenuCommand(browser, browser->GetMainFrame(), nullptr, 1, EVENTFLAG_NONE));
  CefRefPtr<CefDownloadHandler> downloads = client.get();
  EXPECT_FALSE(downloads->OnBeforeDownload(browser, nullptr, "f", nullptr));
  CefRefPtr<CefPermissionHandler> permissions = client.get();
  EXPECT_FALSE(
      permissions->OnRequestMediaAccessPermission(browser, nullptr, "https://a.test", 1, nullptr));
}

}  // namespace
