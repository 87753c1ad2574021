/*
 * Drives a real Windows message box through the bridge's permission prompt. A BoxAnswerer thread
 * waits for the box by its title, records its text, owner and default button, then clicks the
 * chosen button. The test then checks the result given to the runtime, the box's text and owner,
 * and the decision saved in the site permissions file.
 */
#include "services/permission_prompt_box.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "bridge/bridge_test_support.h"
#include "include/cef_permission_handler.h"
#include "include/test/cef_test_handlers.h"
#include "services/permission_kinds.h"
#include "services/site_permissions_file.h"

namespace {

// What the box showed, read by the thread that answered it.
struct SeenBox {
  std::wstring text;
  HWND owner = nullptr;
  bool no_is_default = false;
};

// Waits on its own thread for the permission box, reads it and presses
// |button|; gives up when told to stop.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(int button)
      : thread_([this, button] {
          while (!stop_) {
            // "#32770" is the standard Windows dialog class, and message boxes use it. The title
            // tells the permission box apart from other dialogs.
            const HWND box = FindWindowW(L"#32770", kPermissionPromptTitle);
            if (!box) {
              // Polls every 10 ms until the box appears or Finish sets stop_.
              Sleep(10);
              continue;
            }
            wchar_t text[1024] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 1024);
            seen_.text = text;
            seen_.owner = GetWindow(box, GW_OWNER);
            const LONG_PTR no_style = GetWindowLongPtrW(GetDlgItem(box, IDNO), GWL_STYLE);
            seen_.no_is_default = (no_style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
            // Posting queues the click for the box's own thread instead of blocking this one until
            // the click is handled.
            PostMessageW(GetDlgItem(box, button), BM_CLICK, 0, 0);
            return;
          }
        }) {}
  // The box's details, once the thread has ended.
  SeenBox Finish() {
    // Setting stop_ first ends the polling even when no box ever appeared. After join, seen_ is no
    // longer written and can be returned.
    stop_ = true;
    thread_.join();
    return seen_;
  }

 private:
  std::atomic<bool> stop_{false};
  SeenBox seen_;
  // Declared last, so the thread starts only after stop_ and seen_, which its lambda uses, have
  // been constructed.
  std::thread thread_;
};

using PermissionPromptBoxTest = BridgeTest;

TEST_F(PermissionPromptBoxTest, TheUserAnswersInARealMessageBox) {
  ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://tab.example/", true));
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> tab = process_.TabBrowser("t1");
  ASSERT_TRUE(tab);

  const struct {
    int button;
    const char* origin;
    uint32_t permissions;
    cef_permission_request_result_t result;
    const char* decision;
  } cases[] = {
      {IDYES, "https://maps.example", CEF_PERMISSION_TYPE_GEOLOCATION, CEF_PERMISSION_RESULT_ACCEPT,
       "allow"},
      {IDNO, "https://news.example", CEF_PERMISSION_TYPE_NOTIFICATIONS, CEF_PERMISSION_RESULT_DENY,
       "deny"},
  };
  uint64_t prompt = 0;
  for (const auto& c : cases) {
    BoxAnswerer answerer(c.button);
    // The answerer is started before this call, because the box is modal and the call returns only
    // once the box has been answered.
    auto answer = cef_test::ShowPermissionPrompt(tab, ++prompt, c.origin, c.permissions);
    const SeenBox seen = answerer.Finish();
    EXPECT_EQ(answer->result, c.result) << c.origin;
    // Each case sets one recognised bit, so exactly one kind comes back.
    const std::string kind = PromptPermissionKinds(c.permissions).at(0);
    EXPECT_EQ(seen.text, PermissionPromptText(c.origin, {kind}));
    EXPECT_EQ(seen.owner, process_.window_handle());
    // No is the default button.
    EXPECT_TRUE(seen.no_is_default);
    // Decisions are keyed as origin, "|", kind.
    EXPECT_EQ(ReadSitePermissionsFile(profile_folder_ / kSitePermissionsFileName)
                  .decisions.at(std::string(c.origin) + "|" + kind),
              c.decision);
  }
}

}  // namespace
