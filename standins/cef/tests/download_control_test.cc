/*
 * Tests the simulated download hooks. StartDownload calls the handler's CanDownload and
 * OnBeforeDownload at once. The fake handler records what it sees, then continues, keeps the
 * callback, drops it or refuses, as start says. UpdateDownload delivers its update straight away,
 * while updates that follow a start or an item-callback call arrive only when RunPendingTasks
 * runs. The tests check the handler's recorded updates against the SimulatedDownload record from
 * GetDownload, including its counts of pause, resume, cancel and ignored calls.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "handler_test_client.h"
#include "include/cef_path_util.h"
#include "include/test/cef_test_control.h"
#include "include/test/cef_test_handlers.h"
#include "runtime_fixture.h"

namespace {

using cef_test::DownloadState;

// What one OnDownloadUpdated call saw.
struct Update {
  // A snapshot of the item, taken during OnDownloadUpdated, because an item kept past its call
  // reads invalid with id 0.
  uint32_t id = 0;
  bool valid = false;
  bool in_progress = false;
  bool complete = false;
  bool canceled = false;
  bool interrupted = false;
  bool paused = false;
  cef_download_interrupt_reason_t reason = CEF_DOWNLOAD_INTERRUPT_REASON_NONE;
  int64_t received = 0;
  int64_t total = 0;
  int percent = 0;
  std::string full_path;
};

// Takes downloads as a test says and records every update.
class FakeDownloadHandler : public CefDownloadHandler {
 public:
  // kContinue answers at once with path. kKeepCallback leaves the answer to the test.
  // kDropCallback takes the download but never answers. kRefuse returns false and leaves the
  // download to the runtime. The last two end canceled, as does a download refused by CanDownload.
  enum class Start { kContinue, kKeepCallback, kDropCallback, kRefuse };

  bool CanDownload(CefRefPtr<CefBrowser>, const CefString& url,
                   const CefString& request_method) override {
    asked_url = url.ToString();
    asked_method = request_method.ToString();
    return can_download;
  }
  bool OnBeforeDownload(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem> item,
                        const CefString& suggested_name,
                        CefRefPtr<CefBeforeDownloadCallback> callback) override {
    before_calls.push_back(suggested_name.ToString());
    item_in_progress = item->IsInProgress();
    item_url = item->GetURL().ToString();
    item_total = item->GetTotalBytes();
    // Kept only to show that the item is invalid once its call is over.
    kept_item = item;
    switch (start) {
      case Start::kContinue:
        callback->Continue(path, false);
        return true;
      case Start::kKeepCallback:
        before_callback = callback;
        return true;
      case Start::kDropCallback:
        return true;
      case Start::kRefuse:
        return false;
    }
    return false;
  }
  void OnDownloadUpdated(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem> item,
                         CefRefPtr<CefDownloadItemCallback> callback) override {
    updates.push_back({item->GetId(), item->IsValid(), item->IsInProgress(), item->IsComplete(),
                       item->IsCanceled(), item->IsInterrupted(), item->IsPaused(),
                       item->GetInterruptReason(), item->GetReceivedBytes(), item->GetTotalBytes(),
                       item->GetPercentComplete(), item->GetFullPath().ToString()});
    // Each update brings a callback that replaces the kept one; older callbacks still reach the
    // same download and count their calls there.
    item_callback = callback;
  }

  bool can_download = true;
  Start start = Start::kContinue;
  // Reported back both as the download's target path and as the full path of its first update.
  std::string path = "C:\\indirilenler\\a.pdf";

  std::string asked_url;
  std::string asked_method;
  std::vector<std::string> before_calls;
  bool item_in_progress = false;
  std::string item_url;
  int64_t item_total = 0;
  CefRefPtr<CefDownloadItem> kept_item;
  CefRefPtr<CefBeforeDownloadCallback> before_callback;
  CefRefPtr<CefDownloadItemCallback> item_callback;
  std::vector<Update> updates;

 private:
  IMPLEMENT_REFCOUNTING(FakeDownloadHandler);
};

class DownloadControlTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    client->download = handler;
  }
  void TearDown() override {
    // Released before the runtime is torn down, so neither an item nor a callback is held past it.
    handler->kept_item = nullptr;
    handler->before_callback = nullptr;
    handler->item_callback = nullptr;
    RuntimeTest::TearDown();
  }

  // With the default total of 1000 bytes, 250 received bytes make 25 percent.
  uint32_t Start(int64_t total = 1000) {
    return cef_test::StartDownload(browser, "https://a.test/a.pdf", "a.pdf", total);
  }
  // Starts a download that the handler continues, and delivers its first
  // update.
  uint32_t StartRunning(int64_t total = 1000) {
    const uint32_t id = Start(total);
    // The handler has already answered inside Start; the first update waits for the pending tasks
    // to run.
    cef_test::RunPendingTasks();
    return id;
  }
  DownloadState StateOf(uint32_t id) { return cef_test::GetDownload(id)->state; }

  CefRefPtr<FakeDownloadHandler> handler = new FakeDownloadHandler();
  CefRefPtr<HandlerClient> client = new HandlerClient();
  CefRefPtr<CefBrowser> browser = BrowserWith(client);
};

TEST_F(DownloadControlTest, StartedProgressingCompleted) {
  const uint32_t id = Start();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(handler->asked_url, "https://a.test/a.pdf");
  EXPECT_EQ(handler->asked_method, "GET");
  EXPECT_EQ(handler->before_calls, std::vector<std::string>{"a.pdf"});
  EXPECT_TRUE(handler->item_in_progress);
  EXPECT_EQ(handler->item_url, "https://a.test/a.pdf");
  EXPECT_EQ(handler->item_total, 1000);
  std::optional<cef_test::SimulatedDownload> download = cef_test::GetDownload(id);
  ASSERT_TRUE(download);
  EXPECT_TRUE(download->taken);
  EXPECT_TRUE(download->continued);
  EXPECT_EQ(download->target_path, "C:\\indirilenler\\a.pdf");
  EXPECT_FALSE(download->show_dialog);
  EXPECT_EQ(download->state, DownloadState::kInProgress);

  // The chosen target is reported by the next update.
  EXPECT_TRUE(handler->updates.empty());
  cef_test::RunPendingTasks();
  ASSERT_EQ(handler->updates.size(), 1u);
  EXPECT_TRUE(handler->updates[0].in_progress);
  EXPECT_EQ(handler->updates[0].full_path, "C:\\indirilenler\\a.pdf");
  EXPECT_EQ(handler->updates[0].id, id);

  // These updates arrive without running pending tasks. 250 of 1000 bytes gives 25 percent, and
  // the completed update shows 100 percent and is no longer in progress.
  ASSERT_TRUE(cef_test::UpdateDownload(id, 250, DownloadState::kInProgress));
  ASSERT_TRUE(cef_test::UpdateDownload(id, 1000, DownloadState::kComplete));
  ASSERT_EQ(handler->updates.size(), 3u);
  EXPECT_EQ(handler->updates[1].received, 250);
  EXPECT_EQ(handler->updates[1].percent, 25);
  EXPECT_TRUE(handler->updates[2].complete);
  EXPECT_FALSE(handler->updates[2].in_progress);
  EXPECT_EQ(handler->updates[2].percent, 100);
  EXPECT_EQ(cef_test::GetDownload(id)->updates, 3);

  // A completed download does not move again.
  EXPECT_FALSE(cef_test::UpdateDownload(id, 1000, DownloadState::kInProgress));
  EXPECT_EQ(handler->updates.size(), 3u);
  // Items are valid only during their call.
  EXPECT_FALSE(handler->kept_item->IsValid());
  EXPECT_EQ(handler->kept_item->GetId(), 0u);
}

TEST_F(DownloadControlTest, EndingsAsTheItemReportsThem) {
  struct Case {
    DownloadState state;
    bool complete, canceled, interrupted;
    cef_download_interrupt_reason_t reason;
    bool may_run_again;
  };
  const std::vector<Case> cases = {
      {DownloadState::kComplete, true, false, false, CEF_DOWNLOAD_INTERRUPT_REASON_NONE, false},
      {DownloadState::kCanceled, false, true, false, CEF_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED,
       false},
      {DownloadState::kInterrupted, false, false, true,
       CEF_DOWNLOAD_INTERRUPT_REASON_NETWORK_FAILED, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.state));
    const uint32_t id = StartRunning();
    // The download is paused first, to show that each ending clears the paused state.
    handler->item_callback->Pause();
    cef_test::RunPendingTasks();
    ASSERT_TRUE(cef_test::UpdateDownload(id, 500, test.state));
    const Update& last = handler->updates.back();
    EXPECT_EQ(last.complete, test.complete);
    EXPECT_EQ(last.canceled, test.canceled);
    EXPECT_EQ(last.interrupted, test.interrupted);
    EXPECT_FALSE(last.in_progress);
    EXPECT_FALSE(last.paused);  // an ended or interrupted download is not paused
    EXPECT_EQ(last.reason, test.reason);
    // Of the three endings, only an interrupted download may move back to in progress.
    EXPECT_EQ(cef_test::UpdateDownload(id, 600, DownloadState::kInProgress), test.may_run_again);
  }
}

TEST_F(DownloadControlTest, PauseAndResumeThroughTheItemCallback) {
  const uint32_t id = StartRunning();
  handler->item_callback->Pause();
  // The state moves at once; the update follows on the UI thread.
  EXPECT_TRUE(cef_test::GetDownload(id)->paused);
  EXPECT_EQ(handler->updates.size(), 1u);
  cef_test::RunPendingTasks();
  ASSERT_EQ(handler->updates.size(), 2u);
  EXPECT_TRUE(handler->updates[1].paused);
  EXPECT_TRUE(handler->updates[1].in_progress);

  // A second Pause queues no update, since RunPendingTasks returns 0, but it is counted. This
  // makes two pause calls and two resume calls, two of them ignored, and three updates: the first,
  // the pause and the resume.
  handler->item_callback->Pause();  // already paused: nothing changes
  EXPECT_EQ(cef_test::RunPendingTasks(), 0);
  handler->item_callback->Resume();
  cef_test::RunPendingTasks();
  ASSERT_EQ(handler->updates.size(), 3u);
  EXPECT_FALSE(handler->updates[2].paused);
  handler->item_callback->Resume();  // running: nothing changes

  const cef_test::SimulatedDownload download = *cef_test::GetDownload(id);
  EXPECT_EQ(download.pause_calls, 2);
  EXPECT_EQ(download.resume_calls, 2);
  EXPECT_EQ(download.ignored_calls, 2);
  EXPECT_EQ(download.updates, 3);
}

TEST_F(DownloadControlTest, CancelEndsTheDownloadWithAnUpdate) {
  const uint32_t id = StartRunning();
  CefRefPtr<CefDownloadItemCallback> callback = handler->item_callback;
  callback->Cancel();
  cef_test::RunPendingTasks();
  ASSERT_EQ(handler->updates.size(), 2u);
  EXPECT_TRUE(handler->updates[1].canceled);
  // Later calls, on the old callback or the new one, change nothing.
  callback->Resume();
  handler->item_callback->Cancel();
  EXPECT_EQ(cef_test::RunPendingTasks(), 0);
  const cef_test::SimulatedDownload download = *cef_test::GetDownload(id);
  EXPECT_EQ(download.state, DownloadState::kCanceled);
  EXPECT_EQ(download.cancel_calls, 2);
  EXPECT_EQ(download.ignored_calls, 2);
  EXPECT_FALSE(cef_test::UpdateDownload(id, 10, DownloadState::kInProgress));
}

TEST_F(DownloadControlTest, InterruptedDownloadResumes) {
  const uint32_t id = StartRunning();
  ASSERT_TRUE(cef_test::UpdateDownload(id, 100, DownloadState::kInterrupted));
  // Resuming an interrupted download puts it back in progress and clears its interrupt reason to
  // NONE.
  handler->item_callback->Resume();
  cef_test::RunPendingTasks();
  EXPECT_TRUE(handler->updates.back().in_progress);
  EXPECT_EQ(handler->updates.back().reason, CEF_DOWNLOAD_INTERRUPT_REASON_NONE);
  EXPECT_EQ(StateOf(id), DownloadState::kInProgress);
}

TEST_F(DownloadControlTest, DownloadsThatGetNoTargetAreCanceled) {
  struct Case {
    const char* name;
    bool can_download;
    FakeDownloadHandler::Start start;
    bool before_called;
    bool taken;
    size_t updates;
  };
  using Mode = FakeDownloadHandler::Start;
  // A download refused by CanDownload never reaches OnBeforeDownload and gets no update. One
  // refused in OnBeforeDownload is not taken. One whose callback was dropped is taken but never
  // continued. Each of the last two gets a single canceled update.
  const std::vector<Case> cases = {
      {"refused by CanDownload", false, Mode::kContinue, false, false, 0},
      {"left to the runtime", true, Mode::kRefuse, true, false, 1},
      {"taken, callback dropped", true, Mode::kDropCallback, true, true, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    handler->can_download = test.can_download;
    handler->start = test.start;
    handler->before_calls.clear();
    handler->updates.clear();
    const uint32_t id = Start();
    cef_test::RunPendingTasks();
    const cef_test::SimulatedDownload download = *cef_test::GetDownload(id);
    EXPECT_EQ(download.can_download, test.can_download);
    EXPECT_EQ(!handler->before_calls.empty(), test.before_called);
    EXPECT_EQ(download.taken, test.taken);
    EXPECT_FALSE(download.continued);
    EXPECT_EQ(download.state, DownloadState::kCanceled);
    ASSERT_EQ(handler->updates.size(), test.updates);
    if (test.updates) {
      EXPECT_TRUE(handler->updates[0].canceled);
    }
    EXPECT_FALSE(cef_test::UpdateDownload(id, 1, DownloadState::kInProgress));
  }
}

TEST_F(DownloadControlTest, KeptCallbackContinuesLaterOnce) {
  handler->start = FakeDownloadHandler::Start::kKeepCallback;
  const uint32_t id = Start();
  // Until the kept callback is continued, the download stays pending and has no target, so updates
  // are refused.
  EXPECT_EQ(StateOf(id), DownloadState::kPending);
  EXPECT_FALSE(cef_test::UpdateDownload(id, 1, DownloadState::kInProgress));  // no target yet

  // The first Continue wins: an empty path and a dialog. The second is ignored and counted. The
  // empty path becomes the suggested name in the temporary folder, the same value the update then
  // reports.
  handler->before_callback->Continue("", true);
  handler->before_callback->Continue("C:\\other.pdf", false);
  cef_test::RunPendingTasks();
  const cef_test::SimulatedDownload download = *cef_test::GetDownload(id);
  EXPECT_TRUE(download.continued);
  EXPECT_TRUE(download.show_dialog);
  EXPECT_EQ(download.target_path, "");
  EXPECT_EQ(download.ignored_calls, 1);
  // An empty path means the suggested name in the temporary folder.
  CefString temp;
  ASSERT_TRUE(CefGetPath(PK_DIR_TEMP, temp));
  EXPECT_EQ(download.full_path, temp.ToString() + "\\a.pdf");
  ASSERT_EQ(handler->updates.size(), 1u);
  EXPECT_EQ(handler->updates[0].full_path, download.full_path);
}

TEST_F(DownloadControlTest, RefusedUpdates) {
  const uint32_t id = StartRunning();
  // An unknown id, a negative byte count and a move back to kPending are all refused, and none of
  // them delivers an update.
  EXPECT_FALSE(cef_test::UpdateDownload(id + 100, 1, DownloadState::kInProgress));
  EXPECT_FALSE(cef_test::UpdateDownload(id, -1, DownloadState::kInProgress));
  EXPECT_FALSE(cef_test::UpdateDownload(id, 1, DownloadState::kPending));
  EXPECT_EQ(handler->updates.size(), 1u);
  EXPECT_EQ(cef_test::GetDownload(id + 100), std::nullopt);
}

TEST_F(DownloadControlTest, UnknownTotalHasNoPercentage) {
  // A total of 0 means the size is unknown, so the percentage reads -1 while the received bytes
  // still count.
  const uint32_t id = StartRunning(0);
  ASSERT_TRUE(cef_test::UpdateDownload(id, 4096, DownloadState::kInProgress));
  EXPECT_EQ(handler->updates.back().percent, -1);
  EXPECT_EQ(handler->updates.back().received, 4096);
}

TEST_F(DownloadControlTest, ShutdownForgetsDownloads) {
  const uint32_t id = StartRunning();
  // A running download holds its browser. Tearing down and setting up the runtime again forgets
  // the download, and the fixture is left holding the browser's only reference.
  EXPECT_FALSE(browser->HasOneRef());  // the running download holds its browser
  RuntimeTest::TearDown();
  RuntimeTest::SetUp();
  EXPECT_EQ(cef_test::GetDownload(id), std::nullopt);
  EXPECT_TRUE(browser->HasOneRef());
}

}  // namespace
