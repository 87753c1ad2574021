/*
 * Tests the bridge's download actions as the interface page sends them: listing the download
 * records, commands on one record named by its id, starting a download in a named tab, and opening
 * the download folder from different pages. Each test begins with one tab "t1" open on an https
 * page. The fixture keeps that tab's browser so it can start downloads in it and read the host
 * calls it received. Downloads are started through the test runtime, and the posted tasks are run
 * before any request, so the bridge has seen the first update. Answers are compared as text,
 * against kOk, kNotOk or exact JSON.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bridge/bridge_test_support.h"
#include "include/test/cef_test_handlers.h"

namespace {

class DownloadActionsTest : public BridgeTest {
 protected:
  // The tab is opened through the handler and its tasks are run before its browser can be looked
  // up; a failed lookup stops the test here.
  void SetUp() override {
    BridgeTest::SetUp();
    ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://tab.example/", true));
    TestBrowserProcess::RunTasks();
    tab_ = process_.TabBrowser("t1");
    ASSERT_TRUE(tab_);
  }
  void TearDown() override {
    // Releases the fixture's reference to the tab's browser before the base class tears the
    // process down.
    tab_ = nullptr;
    BridgeTest::TearDown();
  }

  // A download that the tab starts; its first update has run.
  std::string Download(const std::string& name) {
    // The runtime's numeric id is returned as decimal text, the form the records carry under "id".
    const uint32_t id = cef_test::StartDownload(tab_, "https://tab.example/" + name, name, 100);
    TestBrowserProcess::RunTasks();
    return std::to_string(id);
  }

  std::string Command(const std::string& id_json, const std::string& command) {
    // The request is built by concatenation, so |id_json| goes in as raw JSON: a quoted string, a
    // bare number or whatever else a case wants to try.
    return Ask(ui(), R"({"action":"downloadAction","id":)" + id_json + R"(,"command":")" + command +
                         R"("})");
  }

  std::vector<std::string> StartedDownloads() {
    std::vector<std::string> urls;
    // Collects, in order, the first argument of each StartDownload call the tab's host received;
    // the tests compare these with the requested URLs.
    for (const auto& call : cef_test::GetHostCalls(tab_)) {
      if (call.name == "StartDownload") urls.push_back(call.args.at(0));
    }
    return urls;
  }

  CefRefPtr<CefBrowser> tab_;
};

TEST_F(DownloadActionsTest, ListAnswersABareArrayOfTheRecords) {
  // With no download yet, the answer is an empty JSON array, not an object wrapping one.
  EXPECT_EQ(Ask(ui(), R"({"action":"listDownloads"})"), "[]");
  const std::string id = Download("report.pdf");
  CefRefPtr<CefValue> list =
      CefParseJSON(Ask(ui(), R"({"action":"listDownloads"})"), JSON_PARSER_RFC);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->GetType(), VTYPE_LIST);
  ASSERT_EQ(list->GetList()->GetSize(), 1u);
  CefRefPtr<CefDictionaryValue> record = list->GetList()->GetDictionary(0);
  EXPECT_EQ(record->GetString("id").ToString(), id);
  EXPECT_EQ(record->GetString("fileName").ToString(), "report.pdf");
  // Only the first update has run, so the record is still progressing.
  EXPECT_EQ(record->GetString("state").ToString(), "progressing");
}

TEST_F(DownloadActionsTest, CommandsNameTheRecordByItsIdText) {
  const std::string id = Download("a.zip");
  const std::string quoted = "\"" + id + "\"";
  struct Case {
    std::string id_json;
    std::string command;
    const char* answer;
  };
  // The cases run in order against one record and depend on one another: pause succeeds only the
  // first time, resume only after that pause, and cancel comes last. A bare number, an empty or
  // unknown id, a command in other letter case and an unknown command are all refused.
  const Case cases[] = {
      {id, "pause", kNotOk},  // a number is no id
      {"\"\"", "pause", kNotOk},  {"\"999\"", "pause", kNotOk}, {quoted, "Pause", kNotOk},
      {quoted, "delete", kNotOk}, {quoted, "resume", kNotOk},  // not paused
      {quoted, "pause", kOk},     {quoted, "pause", kNotOk},   // paused already
      {quoted, "resume", kOk},    {quoted, "open", kNotOk},    // not completed
      {quoted, "cancel", kOk},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Command(c.id_json, c.command), c.answer) << c.id_json << " " << c.command;
  }
  // The cancel took effect once the runtime reported it.
  const std::string list = Ask(ui(), R"({"action":"listDownloads"})");
  EXPECT_NE(list.find(R"("state":"cancelled")"), std::string::npos) << list;
}

TEST_F(DownloadActionsTest, StartAsksTheNamedTabsBrowserForHttpAddressesOnly) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // Only the first case names the open tab and an https address; a file or javascript address, an
  // unknown tab, a missing tab id and a URL that is not a string are all refused.
  const Case cases[] = {
      {R"({"action":"startDownload","tabId":"t1","url":"https://tab.example/a.zip"})", kOk},
      {R"({"action":"startDownload","tabId":"t1","url":"file:///C:/a.zip"})", kNotOk},
      {R"({"action":"startDownload","tabId":"t1","url":"javascript:void 0"})", kNotOk},
      {R"({"action":"startDownload","tabId":"t2","url":"https://tab.example/b.zip"})", kNotOk},
      {R"({"action":"startDownload","url":"https://tab.example/c.zip"})", kNotOk},
      {R"({"action":"startDownload","tabId":"t1","url":7})", kNotOk},
  };
  for (const Case& c : cases) EXPECT_EQ(Ask(ui(), c.request), c.answer) << c.request;
  // The refused requests never reached the tab's browser: only the one accepted URL was asked for.
  EXPECT_EQ(StartedDownloads(), std::vector<std::string>{"https://tab.example/a.zip"});
}

TEST_F(DownloadActionsTest, OpenDownloadsDiffersBetweenTheInterfaceAndThePopover) {
  // The popover page is shown so that it can send a request of its own.
  CefRefPtr<CefBrowser> popover = BridgeTestPeer::ShowPopoverPage(handler(), "device-chooser");
  // The popover opens the folder through Explorer without making it.
  EXPECT_EQ(Ask(popover, R"({"action":"openDownloads"})"), R"({"ok":true})");
  EXPECT_FALSE(std::filesystem::exists(download_folder_));
  // The interface page makes it and opens it itself.
  EXPECT_EQ(Ask(ui(), R"({"action":"openDownloads"})"), kOk);
  EXPECT_TRUE(std::filesystem::is_directory(download_folder_));

  const std::wstring folder = download_folder_.wstring();
  // The recorded shell calls keep the order of the two requests; each pair is the program or
  // folder opened, followed by its parameters.
  EXPECT_EQ(shell_calls_, (std::vector<std::pair<std::wstring, std::wstring>>{
                              {L"explorer.exe", L"\"" + folder + L"\""}, {folder, L""}}));

  // A page that is not the popover's own may not ask.
  EXPECT_EQ(Ask(tab_, R"({"action":"openDownloads"})"), "403 Tavrin native bridge is UI-only.");
  // The refused tab request added no shell call, so the count stays at the two from before.
  EXPECT_EQ(shell_calls_.size(), 2u);
}

}  // namespace
