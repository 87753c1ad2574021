/*
 * Tests the parsing of remote test control text and its delivery to a live browser's window as
 * WM_COPYDATA. The fixture starts the runtime and opens a top-level window holding a browser view
 * whose client sends permission prompts to a recorder. Teardown closes every browser before the
 * window. A control takes effect only when the global command line carries the test-controls
 * switch and the copy-data tag matches.
 */
#include "src/remote_test_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/test/cef_test_browser.h"
#include "include/test/cef_test_control.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"
#include "src/native_dialogs.h"
#include "tests/handler_test_client.h"
#include "tests/runtime_fixture.h"
#include "tests/views_test_support.h"

namespace {

using views_test::RunPendingWork;
using views_test::TestWindowDelegate;

TEST(RemoteTestControlParseTest, TakesOnlyAWholePermissionPrompt) {
  struct Case {
    const char* text;
    bool taken;
    const char* origin;
    uint32_t flags;
  };
  // A prompt is taken only as exactly three space-separated fields: the lowercase keyword, a
  // non-empty origin, and a decimal flag value that fits in 32 bits. So 4294967295 is kept, while
  // 4294967296, -1, 25x and an extra field are refused.
  const std::vector<Case> cases = {
      {"permission-prompt https://a.test/ 256", true, "https://a.test/", 256},
      {"permission-prompt http://127.0.0.1:8080 4294967295", true, "http://127.0.0.1:8080",
       4294967295u},
      {"permission-prompt https://a.test/ 0", true, "https://a.test/", 0},
      {"permission-prompt https://a.test/", false, "", 0},
      {"permission-prompt https://a.test/ ", false, "", 0},
      {"permission-prompt  256", false, "", 0},
      {"permission-prompt https://a.test/ 25x", false, "", 0},
      {"permission-prompt https://a.test/ -1", false, "", 0},
      {"permission-prompt https://a.test/ 4294967296", false, "", 0},
      {"permission-prompt https://a.test/ 1 2", false, "", 0},
      {"Permission-prompt https://a.test/ 256", false, "", 0},
      {"media-request https://a.test/ 256", false, "", 0},
      {"", false, "", 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    const auto prompt = ParseRemoteTestControl(test.text);
    ASSERT_EQ(prompt.has_value(), test.taken);
    if (!prompt) continue;
    EXPECT_EQ(prompt->origin, test.origin);
    EXPECT_EQ(prompt->flags, test.flags);
  }
}

// Records the prompts it is shown and leaves them unanswered.
class PromptRecorder : public CefPermissionHandler {
 public:
  // Returning true claims the prompt. The callback is dropped unanswered, and each prompt is
  // recorded as its origin and flags joined by a space.
  bool OnShowPermissionPrompt(CefRefPtr<CefBrowser>, uint64_t, const CefString& origin,
                              uint32_t requested, CefRefPtr<CefPermissionPromptCallback>) override {
    prompts.push_back(origin.ToString() + " " + std::to_string(requested));
    return true;
  }
  std::vector<std::string> prompts;

 private:
  IMPLEMENT_REFCOUNTING(PromptRecorder);
};

class RemoteTestControlTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    client_->permission = recorder_;
    window_ = CefWindow::CreateTopLevelWindow(new TestWindowDelegate());
    view_ = CefBrowserView::CreateBrowserView(client_, "https://a.test/", CefBrowserSettings(),
                                              nullptr, nullptr, nullptr);
    window_->AddChildView(view_);
    RunPendingWork();
  }

  void TearDown() override {
    // Browsers are force-closed and their pending work is run before the window itself is closed
    // and the runtime shut down.
    for (const auto& browser : cef_test::GetLiveBrowsers()) browser->GetHost()->CloseBrowser(true);
    RunPendingWork();
    window_->Close();
    RunPendingWork();
    RuntimeTest::TearDown();
  }

  // Sends |text| to the render widget as another process would; the
  // message's answer.
  LRESULT Send(const std::string& text, ULONG_PTR tag = kRemoteTestControlTag) {
    // The text goes without a terminator, since the data size is the text length. SendMessageW
    // waits for the window procedure and returns its result.
    COPYDATASTRUCT message{tag, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
    return SendMessageW(view_->GetBrowser()->GetHost()->GetWindowHandle(), WM_COPYDATA, 0,
                        reinterpret_cast<LPARAM>(&message));
  }

  CefRefPtr<PromptRecorder> recorder_ = new PromptRecorder();
  CefRefPtr<HandlerClient> client_ = new HandlerClient();
  CefRefPtr<CefWindow> window_;
  CefRefPtr<CefBrowserView> view_;
};

TEST_F(RemoteTestControlTest, APromptReachesTheHandlerOnlyWithTheSwitch) {
  const std::string prompt = "permission-prompt https://b.test/ 256";
  // Without the switch the control is refused with FALSE, and nothing reaches the handler even
  // after pending work runs.
  EXPECT_EQ(Send(prompt), FALSE);
  RunPendingWork();
  EXPECT_TRUE(recorder_->prompts.empty());

  cef_test::SetGlobalCommandLine(L"tavrin.exe --runtime-test-controls");
  // With the switch on, a wrong tag and a prompt missing its flags are still refused. Only the
  // well-formed prompt with the right tag returns TRUE.
  EXPECT_EQ(Send(prompt, kRemoteTestControlTag + 1), FALSE);
  EXPECT_EQ(Send("permission-prompt https://b.test/"), FALSE);
  EXPECT_EQ(Send(prompt), TRUE);
  // The handler hears of it after the sender has its answer.
  EXPECT_TRUE(recorder_->prompts.empty());
  RunPendingWork();
  EXPECT_EQ(recorder_->prompts, std::vector<std::string>{"https://b.test/ 256"});
}

TEST_F(RemoteTestControlTest, ANativeUiAnswerIsQueuedOnlyWithTheSwitch) {
  EXPECT_EQ(Send("answer-message-box cancel"), FALSE);
  cef_test::SetGlobalCommandLine(L"tavrin.exe --runtime-test-controls");
  // Once taken, the ok answer makes the next message box return true without input. The cancel
  // sent before the switch was refused.
  EXPECT_EQ(Send("answer-message-box ok"), TRUE);
  EXPECT_TRUE(ShowMessageBox(window_->GetWindowHandle(), L"Başlık", L"Soru?", true));
}

}  // namespace
