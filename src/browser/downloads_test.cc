/*
 * Drives the download handler through a test browser process and the cef_test fake download
 * runtime. Each test starts the process, sends downloads to a fresh per-process temporary folder
 * through --tavrin-download-dir, replaces the shell opener with a recorder, and opens tab "t".
 * StartDownload is handled at once, while the update that follows a start waits until
 * TestBrowserProcess::RunTasks, so checks before and after it tell the start from the first
 * update. Records are read and altered directly through HandlersTestPeer::Downloads.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "browser/download_names.h"
#include "browser/handlers_test_peer.h"
#include "browser/tavrin_handler_test_peer.h"
#include "browser/test_browser_process.h"
#include "common/json_util.h"
#include "common/string_util.h"
#include "include/cef_parser.h"
#include "include/test/cef_test_handlers.h"

namespace {

namespace fs = std::filesystem;
using cef_test::DownloadState;
using Peer = HandlersTestPeer;

class DownloadsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(process_.Start());
    // The folder name has a non-ASCII letter, so paths travel through the wide and UTF-8
    // conversions, and the process id keeps parallel runs apart.
    folder_ = fs::temp_directory_path() /
              (L"tavrin-downloads-" + std::to_wstring(GetCurrentProcessId())) / L"İndirilenler";
    // Left-over files from an earlier run with the same id would change which names are free.
    fs::remove_all(folder_.parent_path());
    cef_test::SetGlobalCommandLine(L"tavrin.exe --tavrin-test-instance --tavrin-download-dir=\"" +
                                   folder_.wstring() + L"\"");
    // Every shell call is recorded, and shell_succeeds_ lets a test make the shell fail.
    Peer::SetShellOpen(handler(), [this](const std::wstring& file, const std::wstring& params) {
      shell_calls_.emplace_back(file, params);
      return shell_succeeds_;
    });
    TavrinHandlerTestPeer::SetLayout(handler(), CefRect(0, 80, 600, 400), true);
    ASSERT_TRUE(handler().OpenUrlInTab("t", "https://a.example/", /*activate=*/true));
    TestBrowserProcess::RunTasks();
    tab_ = process_.TabBrowser("t");
    ASSERT_TRUE(tab_);
  }
  void TearDown() override {
    tab_ = nullptr;
    EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
    process_.Shutdown();
    std::error_code ignored;
    fs::remove_all(folder_.parent_path(), ignored);
  }

  TavrinHandler& handler() { return process_.handler(); }
  DownloadMap& downloads() { return Peer::Downloads(handler()); }

  // A download of |name| that the tab starts; its first update has run.
  uint32_t Download(const std::string& name, CefRefPtr<CefBrowser> browser = nullptr) {
    const uint32_t id =
        cef_test::StartDownload(browser ? browser : tab_, "https://a.example/" + name, name, 100);
    TestBrowserProcess::RunTasks();
    return id;
  }

  // at() throws when there is no record, so a missing record fails the test instead of being
  // created empty.
  const DownloadRecord& Record(uint32_t id) { return downloads().at(id); }

  bool Command(uint32_t id, const std::string& command) {
    return handler().RunDownloadCommand(std::to_string(id), command);
  }

  std::string ListJson() {
    CefRefPtr<CefValue> value = CefValue::Create();
    value->SetList(handler().ListDownloads());
    return CefWriteJSON(value, JSON_WRITER_DEFAULT).ToString();
  }

  TestBrowserProcess process_;
  CefRefPtr<CefBrowser> tab_;
  fs::path folder_;
  std::vector<std::pair<std::wstring, std::wstring>> shell_calls_;
  bool shell_succeeds_ = true;
};

TEST_F(DownloadsTest, TabDownloadsAreSavedWithoutADialogUnderUniqueNames) {
  const uint32_t first = Download("a.pdf");
  // The first file is not on disk yet, so the second download gets "a (1)" only because the first
  // record holds the plain name.
  const uint32_t second = Download("a.pdf");
  fs::create_directories(folder_);
  // A file on disk also takes a name, so the third download skips "a (2)" and gets "a (3)".
  std::ofstream(folder_ / L"a (2).pdf") << "x";
  // The directory in "sub/a.pdf" is dropped, which leaves "a.pdf" as the record's file name.
  const uint32_t third = Download("sub/a.pdf");

  const std::vector<std::pair<uint32_t, std::wstring>> expected = {
      {first, L"a.pdf"}, {second, L"a (1).pdf"}, {third, L"a (3).pdf"}};
  for (const auto& [id, name] : expected) {
    const auto download = cef_test::GetDownload(id);
    ASSERT_TRUE(download);
    EXPECT_TRUE(download->taken);
    EXPECT_TRUE(download->continued);
    EXPECT_FALSE(download->show_dialog);
    EXPECT_EQ(Utf8ToWide(download->target_path), (folder_ / name).wstring());
    EXPECT_EQ(Record(id).path, download->target_path);
    EXPECT_EQ(Record(id).fileName, "a.pdf");
    EXPECT_EQ(Record(id).id, std::to_string(id));
    EXPECT_EQ(Record(id).url, "https://a.example/" + download->suggested_name);
  }
  EXPECT_TRUE(fs::is_directory(folder_));  // made on the way

  // Each start and each update was reported.
  const std::vector<std::string> events = process_.UiEvents("download");
  // Three downloads give six events, and the first download's start comes before its update.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_NE(events[0].find("\"state\":\"started\""), std::string::npos) << events[0];
  EXPECT_NE(events[1].find("\"state\":\"progressing\""), std::string::npos) << events[1];
}

TEST_F(DownloadsTest, OnlyTabsDownload) {
  CefRefPtr<CefBrowser> ui = process_.ui_browser();
  CefRefPtr<CefBrowser> popover =
      Peer::OpenPopover(handler(), "downloads", "data:text/html,popover");
  TestBrowserProcess::RunTasks();
  tab_->GetHost()->ShowDevTools(CefWindowInfo(), nullptr, CefBrowserSettings(), CefPoint());
  TestBrowserProcess::RunTasks();
  // DevTools is taken to be the browser created last.
  CefRefPtr<CefBrowser> devtools = cef_test::GetLiveBrowsers().back();
  ASSERT_TRUE(popover);
  ASSERT_FALSE(devtools->IsSame(tab_));

  for (CefRefPtr<CefBrowser> browser : {ui, popover, devtools}) {
    const size_t events_before = process_.UiEvents("download").size();
    const uint32_t id = cef_test::StartDownload(browser, "https://a.example/x.pdf", "x.pdf", 1);
    // A refused start leaves no record and no event, since OnBeforeDownload returns before both.
    EXPECT_FALSE(cef_test::GetDownload(id)->taken);
    EXPECT_FALSE(downloads().contains(id));
    EXPECT_EQ(process_.UiEvents("download").size(), events_before);
    // The runtime cancels it, and its update is recorded as any other.
    TestBrowserProcess::RunTasks();
    EXPECT_EQ(cef_test::GetDownload(id)->state, DownloadState::kCanceled);
    // The record exists now only because the update made it.
    ASSERT_TRUE(downloads().contains(id));
    EXPECT_EQ(Record(id).state, "cancelled");
  }
}

TEST_F(DownloadsTest, ANameWithEveryNumberTakenIsRefusedBeforeAnyRecord) {
  fs::create_directories(folder_);
  std::ofstream(folder_ / L"a.pdf") << "x";
  // With a.pdf and every numbered form below kMaxDownloadNameAttempts on disk, no candidate is
  // free.
  for (int n = 1; n < kMaxDownloadNameAttempts; ++n) {
    std::ofstream(folder_ / (L"a (" + std::to_wstring(n) + L").pdf")) << "x";
  }
  const uint32_t id = cef_test::StartDownload(tab_, "https://a.example/a.pdf", "a.pdf", 1);
  EXPECT_FALSE(cef_test::GetDownload(id)->taken);
  EXPECT_FALSE(downloads().contains(id));
  EXPECT_TRUE(process_.UiEvents("download").empty());

  // One more free number and it is taken.
  fs::remove(folder_ / (L"a (" + std::to_wstring(kMaxDownloadNameAttempts - 1) + L").pdf"));
  EXPECT_TRUE(cef_test::GetDownload(Download("a.pdf"))->taken);
}

// Names that Windows keeps for devices, or too long for a path, are saved
// under a name a file can have: the finished download, moved to its target
// as the runtime moves it, completes and is found in the folder.
TEST_F(DownloadsTest, DeviceNamesAndOverlongNamesComplete) {
  fs::create_directories(folder_);
  const std::string names[] = {"CON", "nul.txt", "Aux.tar.gz", "lpt1",
                               std::string(300, 'r') + ".pdf"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.substr(0, 12));
    const uint32_t id = Download(name);
    const fs::path target = Utf8ToWide(cef_test::GetDownload(id)->target_path);
    EXPECT_EQ(target.parent_path(), folder_);
    // Each target stays in the folder and within kMaxDownloadPathUnits UTF-16 units, the
    // 300-letter name included.
    EXPECT_LE(target.wstring().size(), kMaxDownloadPathUnits);

    // The content is written outside the folder and moved in, so the target name itself must be
    // one Windows accepts for a file.
    const fs::path written = folder_.parent_path() / L"written.part";
    std::ofstream(written, std::ios::binary) << name;
    ASSERT_TRUE(MoveFileExW(written.c_str(), target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        << GetLastError();
    ASSERT_TRUE(cef_test::UpdateDownload(id, 100, DownloadState::kComplete));
    EXPECT_EQ(Record(id).state, "completed");

    bool listed = false;
    // Listing the folder checks that a real entry exists under the target name, not only that the
    // path opens.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      listed = listed || entry.path().filename() == target.filename();
    }
    EXPECT_TRUE(listed);
    // The content read back is the name that was written, so the move landed on this very file.
    std::ifstream saved(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), name);
  }
}

TEST_F(DownloadsTest, StateFollowsTheRuntimeAndTheCommands) {
  const uint32_t id = Download("big.iso");
  EXPECT_EQ(Record(id).state, "progressing");
  ASSERT_TRUE(cef_test::UpdateDownload(id, 40, DownloadState::kInProgress));
  EXPECT_EQ(Record(id).receivedBytes, 40);
  EXPECT_EQ(Record(id).totalBytes, 100);

  EXPECT_TRUE(Command(id, "pause"));
  EXPECT_TRUE(Record(id).paused);
  // The record reads paused at once, so a second pause is refused before the runtime answers.
  EXPECT_FALSE(Command(id, "pause"));
  TestBrowserProcess::RunTasks();
  EXPECT_TRUE(cef_test::GetDownload(id)->paused);
  EXPECT_TRUE(Command(id, "resume"));
  EXPECT_FALSE(Command(id, "resume"));
  TestBrowserProcess::RunTasks();
  EXPECT_FALSE(Record(id).paused);

  ASSERT_TRUE(cef_test::UpdateDownload(id, 100, DownloadState::kComplete));
  EXPECT_EQ(Record(id).state, "completed");
  // Once the download is completed, the record has no callback left to pause or cancel through.
  EXPECT_FALSE(Record(id).callback);
  EXPECT_FALSE(Command(id, "pause"));
  EXPECT_FALSE(Command(id, "cancel"));
}

TEST_F(DownloadsTest, CancelWaitsForTheRuntimesUpdate) {
  const uint32_t id = Download("a.zip");
  EXPECT_TRUE(Command(id, "cancel"));
  // The command does not set the state. It changes only when the runtime's cancelled update runs,
  // and that update also drops the callback.
  EXPECT_EQ(Record(id).state, "progressing");
  TestBrowserProcess::RunTasks();
  EXPECT_EQ(Record(id).state, "cancelled");
  EXPECT_FALSE(Record(id).callback);
  EXPECT_FALSE(Command(id, "cancel"));
}

TEST_F(DownloadsTest, InterruptedDownloadsMayRunAgain) {
  const uint32_t id = Download("a.zip");
  ASSERT_TRUE(cef_test::UpdateDownload(id, 10, DownloadState::kInterrupted));
  EXPECT_EQ(Record(id).state, "interrupted");
  EXPECT_FALSE(Record(id).paused);
  EXPECT_FALSE(Record(id).callback);
  // An interrupted download that reports progress again is "progressing" with a fresh callback, so
  // interruption does not end control of it.
  ASSERT_TRUE(cef_test::UpdateDownload(id, 20, DownloadState::kInProgress));
  EXPECT_EQ(Record(id).state, "progressing");
  EXPECT_TRUE(Record(id).callback);
}

TEST_F(DownloadsTest, CommandsBeforeTheFirstUpdateAndBadRequestsAreRefused) {
  const uint32_t id = cef_test::StartDownload(tab_, "https://a.example/a.pdf", "a.pdf", 1);
  EXPECT_EQ(Record(id).state, "started");
  EXPECT_FALSE(Command(id, "pause"));  // no update yet, so nothing to control
  TestBrowserProcess::RunTasks();
  EXPECT_FALSE(Command(id, "resume"));  // running, not paused
  // Commands must match exactly, so a capitalised or unknown one is refused.
  EXPECT_FALSE(Command(id, "Pause"));
  EXPECT_FALSE(Command(id, "delete"));
  EXPECT_FALSE(handler().RunDownloadCommand("", "pause"));
  // Ids must be in their exact decimal form: a trailing blank, a leading zero, an empty id and an
  // unknown id are all refused.
  EXPECT_FALSE(handler().RunDownloadCommand(std::to_string(id) + " ", "pause"));
  EXPECT_FALSE(handler().RunDownloadCommand("0" + std::to_string(id), "pause"));
  EXPECT_FALSE(handler().RunDownloadCommand("999999", "cancel"));
  // None of the refused commands reached the runtime.
  EXPECT_EQ(cef_test::GetDownload(id)->pause_calls, 0);
}

TEST_F(DownloadsTest, CapDropsTheOldestFinishedRecordAndKeepsRunningOnes) {
  // Two hundred completed records fill the map to the cap, as the sizes below show.
  for (uint32_t id = 1'000'001; id <= 1'000'200; ++id) {
    downloads()[id] =
        DownloadRecord{std::to_string(id), "f", "C:\\f" + std::to_string(id), "", "completed"};
  }
  const uint32_t id = cef_test::StartDownload(tab_, "https://a.example/new.pdf", "new.pdf", 1);
  // The start alone adds a record without trimming, so the map stands one over the cap.
  EXPECT_EQ(downloads().size(), 201u);
  TestBrowserProcess::RunTasks();  // its first update
  EXPECT_EQ(downloads().size(), 200u);
  EXPECT_TRUE(downloads().contains(id));
  // The first update trims the lowest finished id, 1'000'001, and keeps the new running download.
  EXPECT_FALSE(downloads().contains(1'000'001));
  EXPECT_TRUE(downloads().contains(1'000'002));

  // With every record running and one more added, an update trims nothing and 201 records remain.
  for (auto& [key, record] : downloads()) record.state = "progressing";
  downloads()[2'000'000] = DownloadRecord{"2000000", "g", "C:\\g", "", "started"};
  ASSERT_TRUE(cef_test::UpdateDownload(id, 1, DownloadState::kInProgress));
  EXPECT_EQ(downloads().size(), 201u);
}

TEST_F(DownloadsTest, OpenAndShowInFolderGoThroughTheShell) {
  const uint32_t id = Download("report, final.pdf");
  const std::wstring path = Utf8ToWide(Record(id).path);
  EXPECT_FALSE(Command(id, "open"));  // not completed
  ASSERT_TRUE(cef_test::UpdateDownload(id, 100, DownloadState::kComplete));
  EXPECT_FALSE(Command(id, "open"));  // no file there
  // Once a file exists, open and show-in-folder each make one shell call.
  std::ofstream(fs::path(path)) << "x";
  EXPECT_TRUE(Command(id, "open"));
  EXPECT_TRUE(Command(id, "show-in-folder"));
  // A failing shell makes both commands return false, though the calls are still made and
  // recorded.
  shell_succeeds_ = false;
  EXPECT_FALSE(Command(id, "open"));
  EXPECT_FALSE(Command(id, "show-in-folder"));
  // A file whose existence cannot be tested is not opened.
  shell_succeeds_ = true;
  // A probe answering kUnknown stops open before the shell, so no call is recorded for it.
  Peer::SetPathProbe(handler(), [](const fs::path&) { return PathPresence::kUnknown; });
  EXPECT_FALSE(Command(id, "open"));

  const std::pair<std::wstring, std::wstring> open = {path, L""};
  const std::pair<std::wstring, std::wstring> reveal = {L"explorer.exe",
                                                        L"/select,\"" + path + L"\""};
  EXPECT_EQ(shell_calls_,
            (std::vector<std::pair<std::wstring, std::wstring>>{open, reveal, open, reveal}));
}

TEST_F(DownloadsTest, DownloadFolderOpensFromTheInterfaceAndThePopovers) {
  // Opening the folder creates it first, so it exists even before any download.
  EXPECT_TRUE(handler().OpenDownloadsFolder());
  EXPECT_TRUE(fs::is_directory(folder_));
  // The popover form returns nothing and goes through explorer.exe rather than opening the folder
  // path itself.
  handler().OpenDownloadsFolderFromPopover();
  shell_succeeds_ = false;
  EXPECT_FALSE(handler().OpenDownloadsFolder());
  // The folder is quoted, so Explorer reads a path with commas or blanks whole.
  EXPECT_EQ(shell_calls_, (std::vector<std::pair<std::wstring, std::wstring>>{
                              {folder_.wstring(), L""},
                              {L"explorer.exe", L"\"" + folder_.wstring() + L"\""},
                              {folder_.wstring(), L""}}));
}

TEST_F(DownloadsTest, StartAndRetryAskTheTabsBrowser) {
  EXPECT_TRUE(handler().StartDownloadInTab("t", "https://a.example/file.zip"));
  // An ftp URL and a tab id that does not exist are refused, and only the accepted URL reaches the
  // tab's host, as the list below shows.
  EXPECT_FALSE(handler().StartDownloadInTab("t", "ftp://a.example/file.zip"));
  EXPECT_FALSE(handler().StartDownloadInTab("missing", "https://a.example/file.zip"));

  const uint32_t id = Download("again.zip");
  ASSERT_TRUE(cef_test::UpdateDownload(id, 1, DownloadState::kInterrupted));
  // A retry of an interrupted download asks the tab's host to start its URL again.
  EXPECT_TRUE(Command(id, "retry"));
  std::vector<std::string> started;
  for (const auto& call : cef_test::GetHostCalls(tab_)) {
    if (call.name == "StartDownload") started.push_back(call.args.at(0));
  }
  EXPECT_EQ(started, (std::vector<std::string>{"https://a.example/file.zip",
                                               "https://a.example/again.zip"}));
  EXPECT_EQ(Record(id).state, "interrupted");  // a retry starts a new download

  // With no active tab, a retry is refused, since the retry goes through the active tab's browser.
  Peer::ClearActiveTab(handler());
  EXPECT_FALSE(Command(id, "retry"));
}

TEST_F(DownloadsTest, ListIsTheRecordsByAscendingId) {
  // An empty map lists as an empty JSON array.
  EXPECT_EQ(ListJson(), "[]");
  const uint32_t first = Download("b.txt");
  const uint32_t second = Download("a.txt");
  const std::string json = ListJson();
  const size_t first_at = json.find("\"id\":\"" + std::to_string(first) + "\"");
  const size_t second_at = json.find("\"id\":\"" + std::to_string(second) + "\"");
  ASSERT_NE(first_at, std::string::npos) << json;
  ASSERT_NE(second_at, std::string::npos) << json;
  // b.txt comes first because the list follows ids, not names.
  EXPECT_LT(first_at, second_at);
  // List entries carry no url field, as in the record's JSON form.
  EXPECT_EQ(json.find("\"url\""), std::string::npos);
}

}  // namespace
