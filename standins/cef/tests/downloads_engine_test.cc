// Downloads of a page in the engine, through the browser's download handler:
// the bytes land where its callback says, progress is reported as they
// come, and a cancelled download leaves nothing behind.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/engine_download_client.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::DownloadClient;
using engine_test::EngineTest;
using engine_test::Environment;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using engine_test::Only;

constexpr int kSize = 300000;

bool Exists(const std::string& path) {
  return GetFileAttributesW(CefString(path).ToWString().c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The files the engine is writing for this process, in the runtime's
// download folder under the temporary folder.
int FilesTheEngineHolds() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring prefix = L"tavrin-engine-downloads-" + std::to_wstring(GetCurrentProcessId());
  int count = 0;
  for (const auto& folder : std::filesystem::directory_iterator(temp)) {
    if (folder.path().filename().wstring().rfind(prefix, 0) != 0) continue;
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
      (void)file;
      ++count;
    }
  }
  return count;
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(std::filesystem::path(CefString(path).ToWString()), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Whether |bytes| are the fixture server's download of kSize bytes.
testing::AssertionResult IsWholeFixtureDownload(const std::string& bytes) {
  if (bytes.size() != size_t{kSize}) {
    return testing::AssertionFailure() << bytes.size() << " bytes";
  }
  for (size_t i = 0; i < bytes.size(); i += 4999) {
    if (static_cast<unsigned char>(bytes[i]) != i % 251) {
      return testing::AssertionFailure() << "byte " << i << " differs";
    }
  }
  return testing::AssertionSuccess();
}

class DownloadTest : public EngineTest {
 protected:
  // A browser on |url| whose downloads go to |file_name| in the test's
  // temporary folder; false when the page did not load.
  bool OpenWithDownloads(const std::string& file_name, const std::string& url) {
    downloads = new DownloadClient(&log);
    downloads->target = Environment("TAVRIN_TEST_TMP") + "\\" + file_name;
    client = downloads;
    browser = OpenBrowser(url);
    return WaitForLoad(browser);
  }
  // A browser on a fixture page whose download of kSize bytes sends its
  // first half and then waits for Release(); asked for again, its server
  // answers or, with |once|, closes without an answer.
  CefRefPtr<CefBrowser> StartHeldDownload(const std::string& file_name, bool once = false) {
    if (!OpenWithDownloads(file_name, FixtureUrl("/echo?title=downloads"))) return nullptr;
    download_url = FixtureUrl("/download?bytes=" + std::to_string(kSize) + "&hold=" + file_name +
                              (once ? "&once=1" : ""));
    browser->GetMainFrame()->LoadURL(download_url);
    return browser;
  }
  void Release(const std::string& name) {
    Evaluate(browser, "fetch('/release?name=" + name + "'); 1");
  }

  CefRefPtr<DownloadClient> downloads;
  CefRefPtr<CefBrowser> browser;
  std::string download_url;
};

TEST_F(DownloadTest, ADownloadsBytesLandWhereTheHandlerSaysAsTheyCome) {
  ASSERT_TRUE(StartHeldDownload("indirilen.bin"));
  const std::string half = std::to_string(kSize / 2) + "/" + std::to_string(kSize);
  ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Saw("running " + half); }, kWaitMs))
      << testing::PrintToString(downloads->updates);
  EXPECT_EQ(downloads->seen_browser, browser->GetIdentifier());
  EXPECT_EQ(downloads->suggested, "fixture.bin");
  EXPECT_EQ(downloads->url, download_url);
  EXPECT_EQ(downloads->path, downloads->target);
  // Half a file is not at the target yet.
  EXPECT_FALSE(Exists(downloads->target));
  EXPECT_EQ(FilesTheEngineHolds(), 1);

  Release("indirilen.bin");
  ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Ended("complete"); }, kWaitMs))
      << testing::PrintToString(downloads->updates);
  const std::string whole = std::to_string(kSize) + "/" + std::to_string(kSize);
  EXPECT_EQ(downloads->updates.back(), "complete " + whole);
  EXPECT_EQ(FilesTheEngineHolds(), 0);
  EXPECT_TRUE(IsWholeFixtureDownload(FileBytes(downloads->target)));
  // The page stays where it was.
  EXPECT_EQ(Evaluate(browser, "document.title"), "\"downloads\"");
}

// A link with the download attribute starts a load that becomes a
// download: the load ends, aborted, and the page stays as it was.
TEST_F(DownloadTest, ALoadThatBecomesADownloadEndsAndLeavesThePage) {
  ASSERT_TRUE(OpenWithDownloads("bağlantı.bin", FixtureUrl("/download_link.html")));
  const size_t mark = log.size();
  const auto since_click = [&] {
    return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(mark), log.end());
  };
  Evaluate(browser, "document.getElementById('link').click(); 1");
  ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Ended("complete"); }, kWaitMs))
      << testing::PrintToString(downloads->updates);
  const std::string id = views_test::Tag(browser);
  // The load started, and ended.
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Only(since_click(), {"OnLoadingStateChange"}).size() == 2; }, kWaitMs))
      << testing::PrintToString(since_click());
  EXPECT_EQ(Only(since_click(), {"OnLoadingStateChange", "OnLoadError", "OnLoadStart"}),
            (std::vector<std::string>{
                "OnLoadingStateChange " + id + " loading=1 back=0 forward=0",
                "OnLoadError " + id + " -3 net::ERR_ABORTED " + FixtureUrl("/download?bytes=5000"),
                "OnLoadingStateChange " + id + " loading=0 back=0 forward=0"}));
  EXPECT_FALSE(browser->IsLoading());
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), FixtureUrl("/download_link.html"));
  EXPECT_EQ(Evaluate(browser, "document.title"), "\"İndirme bağlantısı\"");
}

TEST_F(DownloadTest, ACancelledDownloadLeavesNoFile) {
  ASSERT_TRUE(StartHeldDownload("iptal.bin"));
  downloads->cancel = true;
  ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Ended("canceled"); }, kWaitMs))
      << testing::PrintToString(downloads->updates);
  // The engine stops and drops what it wrote.
  EXPECT_TRUE(cef_test::RunUntil([] { return FilesTheEngineHolds() == 0; }, kWaitMs));
  // The rest of the file comes, and changes nothing.
  Release("iptal.bin");
  const size_t mark = log.size();
  browser->GetMainFrame()->LoadURL(FixtureUrl("/echo?title=after"));
  ASSERT_TRUE(WaitForLoad(browser, mark));
  EXPECT_TRUE(downloads->Ended("canceled")) << testing::PrintToString(downloads->updates);
  EXPECT_FALSE(Exists(downloads->target));
}

// The engine cannot hold a download: a paused one stops there, and
// resuming it fetches the file again from its start.
TEST_F(DownloadTest, APausedDownloadStopsAndResumesFromItsStart) {
  ASSERT_TRUE(StartHeldDownload("duraklat.bin"));
  downloads->pause = true;
  const std::string half = std::to_string(kSize / 2) + "/" + std::to_string(kSize);
  ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Ended("paused"); }, kWaitMs))
      << testing::PrintToString(downloads->updates);
  EXPECT_EQ(downloads->updates.back(), "paused " + half);
  // The engine stops and drops what it wrote; the rest of the file, let
  // go now, comes on no connection.
  EXPECT_TRUE(cef_test::RunUntil([] { return FilesTheEngineHolds() == 0; }, kWaitMs));
  Release("duraklat.bin");
  const size_t mark = log.size();
  browser->GetMainFrame()->LoadURL(FixtureUrl("/echo?title=after"));
  ASSERT_TRUE(WaitForLoad(browser, mark));
  EXPECT_EQ(downloads->updates.back(), "paused " + half);
  EXPECT_FALSE(Exists(downloads->target));

  const size_t resumed = downloads->updates.size();
  downloads->control->Resume();
  ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Ended("complete"); }, kWaitMs))
      << testing::PrintToString(downloads->updates);
  // Reported running again from its start.
  EXPECT_EQ(downloads->updates[resumed], "running 0/" + std::to_string(kSize));
  EXPECT_TRUE(IsWholeFixtureDownload(FileBytes(downloads->target)));
  EXPECT_EQ(FilesTheEngineHolds(), 0);
}

// A paused download ends as the user says, or as its server lets it.
TEST_F(DownloadTest, APausedDownloadCancelledOrNoLongerServedEnds) {
  struct Case {
    const char* name;
    bool resume;  // the server then closes without an answer
    const char* end;
  };
  for (const Case& test : {Case{"iptal-durak.bin", false, "canceled"},
                           Case{"kayip-durak.bin", true, "interrupted"}}) {
    SCOPED_TRACE(test.name);
    ASSERT_TRUE(StartHeldDownload(test.name, /*once=*/true));
    downloads->pause = true;
    ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Ended("paused"); }, kWaitMs))
        << testing::PrintToString(downloads->updates);
    if (test.resume) {
      downloads->control->Resume();
    } else {
      downloads->control->Cancel();
    }
    ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Ended(test.end); }, kWaitMs))
        << testing::PrintToString(downloads->updates);
    EXPECT_FALSE(Exists(downloads->target));
    EXPECT_TRUE(cef_test::RunUntil([] { return FilesTheEngineHolds() == 0; }, kWaitMs));
    Release(test.name);
  }
}

TEST_F(DownloadTest, ALocalFilesDownloadIsNamedByItsDriveUrl) {
  ASSERT_TRUE(OpenWithDownloads("yerel.bin", FixtureUrl("/echo?title=downloads")));
  browser->GetMainFrame()->LoadURL(engine_test::FixtureFileUrl("download.bin"));
  ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Ended("complete"); }, kWaitMs))
      << testing::PrintToString(downloads->updates);
  EXPECT_EQ(downloads->url, engine_test::FixtureFileUrl("download.bin"));
  EXPECT_EQ(FileBytes(downloads->target), "indirilecek dosya\n");
}

TEST_F(DownloadTest, StartDownloadSavesEvenAPageAndLeavesTheBrowserAlone) {
  ASSERT_TRUE(OpenWithDownloads("sayfa.html", FixtureUrl("/echo?title=downloads")));
  const size_t mark = log.size();
  const std::string page = FixtureUrl("/echo?title=kaydedilen&body=metin");
  browser->GetHost()->StartDownload(page);
  ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Ended("complete"); }, kWaitMs))
      << testing::PrintToString(downloads->updates);
  EXPECT_EQ(downloads->seen_browser, browser->GetIdentifier());
  EXPECT_EQ(downloads->url, page);
  EXPECT_NE(FileBytes(downloads->target).find("<title>kaydedilen</title>"), std::string::npos);
  // The browser's page did not move, and the engine's page for it has gone.
  EXPECT_EQ(engine_test::Only(std::vector<std::string>(log.begin() + mark, log.end()),
                              {"OnBeforeBrowse", "OnLoadStart"}),
            std::vector<std::string>{});
  EXPECT_EQ(Evaluate(browser, "document.title"), "\"downloads\"");
  EXPECT_TRUE(
      cef_test::RunUntil([] { return cef_test::EngineTargets(kWaitMs).size() == 1; }, kWaitMs));
}

// The answer is made an attachment under the name its server gives it, as
// a download that a link starts would be.
TEST_F(DownloadTest, StartDownloadKeepsTheNameTheServerGives) {
  ASSERT_TRUE(OpenWithDownloads("adlı.bin", FixtureUrl("/echo?title=downloads")));
  browser->GetHost()->StartDownload(FixtureUrl("/download?bytes=5000"));
  ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Ended("complete"); }, kWaitMs))
      << testing::PrintToString(downloads->updates);
  EXPECT_EQ(downloads->suggested, "fixture.bin");
  EXPECT_EQ(FileBytes(downloads->target).size(), size_t{5000});
}

}  // namespace
