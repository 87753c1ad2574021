#ifndef TAVRIN_SERVICES_PERMISSIONS_TEST_SUPPORT_H_
#define TAVRIN_SERVICES_PERMISSIONS_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridge/bridge_test_support.h"
#include "common/test_folder.h"
#include "include/test/cef_test_handlers.h"
#include "include/test/cef_test_request_context.h"
#include "popover/popover_test_peer.h"
#include "services/site_permissions_file.h"

// Reaches the client's permission state and replaces the message box and the
// device lists, which tests answer and fill themselves.
class PermissionsTestPeer {
 public:
  static SitePermissionMap& Decisions(TavrinHandler& handler) { return handler.sitePermissions; }
  static void SetAskPermission(TavrinHandler& handler, PermissionAsker asker) {
    handler.askPermission = std::move(asker);
  }
  static void SetMediaDevices(TavrinHandler& handler, MediaDeviceSources sources) {
    handler.mediaDevices = std::move(sources);
  }
  static const std::map<std::string, PendingMediaRequest>& MediaRequests(
      const TavrinHandler& handler) {
    return handler.pendingMediaRequests;
  }
  static void ExpireMediaRequest(TavrinHandler& handler, const std::string& token) {
    handler.ExpireMediaRequest(token);
  }
};

// A browser process with a tab, whose permission boxes are answered by the
// test and whose device lists the test gives.
class PermissionsTest : public BridgeTest {
 protected:
  struct Question {
    HWND owner;
    std::wstring text;
  };

  void SetUp() override {
    BridgeTest::SetUp();
    PermissionsTestPeer::SetAskPermission(handler(), [this](HWND owner, const std::wstring& text) {
      questions_.push_back({owner, text});
      if (while_asked_) while_asked_();
      return answer_;
    });
    PermissionsTestPeer::SetMediaDevices(handler(), {[this] {
                                                       ++camera_lists_;
                                                       return cameras_;
                                                     },
                                                     [this] {
                                                       ++microphone_lists_;
                                                       return microphones_;
                                                     }});
    ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://tab.example/", /*activate=*/true));
    TestBrowserProcess::RunTasks();
    tab_ = process_.TabBrowser("t1");
    ASSERT_TRUE(tab_);
  }
  void TearDown() override {
    tab_ = nullptr;
    BridgeTest::TearDown();
  }

  // The browser of a second tab, "t2", opened at |url| behind "t1"; null
  // when it did not open.
  CefRefPtr<CefBrowser> OpenBackgroundTab(const std::string& url) {
    if (!handler().OpenUrlInTab("t2", url, /*activate=*/false)) return nullptr;
    TestBrowserProcess::RunTasks();
    return process_.TabBrowser("t2");
  }

  std::shared_ptr<const cef_test::PermissionPromptAnswer> Prompt(
      const std::string& origin, uint32_t permissions, CefRefPtr<CefBrowser> browser = nullptr) {
    return cef_test::ShowPermissionPrompt(browser ? browser : tab_, ++prompt_id_, origin,
                                          permissions);
  }
  std::shared_ptr<const cef_test::MediaAccessAnswer> RequestMedia(
      const std::string& origin, uint32_t permissions, CefRefPtr<CefBrowser> browser = nullptr) {
    CefRefPtr<CefBrowser> from = browser ? browser : tab_;
    auto answer = cef_test::RequestMediaAccess(from, from->GetMainFrame(), origin, permissions);
    TestBrowserProcess::RunTasks();
    return answer;
  }

  SitePermissionMap& Decisions() { return PermissionsTestPeer::Decisions(handler()); }
  SitePermissionMap OnDisk() {
    return ReadSitePermissionsFile(profile_folder_ / kSitePermissionsFileName).decisions;
  }
  CefRefPtr<CefRequestContext> TabContext() { return tab_->GetHost()->GetRequestContext(); }
  // "name arg..." of every preference call made on the tab's context.
  std::vector<std::string> PreferenceCalls() {
    std::vector<std::string> lines;
    for (const auto& call : cef_test::GetRequestContextCalls(TabContext())) {
      if (call.name.find("Preference") == std::string::npos) continue;
      std::string line = call.name;
      for (const auto& arg : call.args) line += " " + arg;
      lines.push_back(line);
    }
    return lines;
  }

  CefRefPtr<CefBrowser> tab_;
  std::vector<Question> questions_;
  int answer_ = IDNO;
  std::function<void()> while_asked_;
  uint64_t prompt_id_ = 0;
  std::vector<MediaDeviceInfo> cameras_;
  std::vector<MediaDeviceInfo> microphones_;
  int camera_lists_ = 0;
  int microphone_lists_ = 0;
};

#endif  // TAVRIN_SERVICES_PERMISSIONS_TEST_SUPPORT_H_
