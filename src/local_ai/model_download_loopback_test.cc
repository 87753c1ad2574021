// Downloads from the loopback fixture that run_with_fixture.sh starts.

#include <windows.h>

#include <gtest/gtest.h>

#include "common/string_util.h"
#include "fixtures/test_authority.h"
#include "local_ai/local_ai_service.h"
#include "local_ai/local_ai_test_support.h"
#include "local_ai/scoped_internet.h"

namespace {

using local_ai_test::EnvironmentText;
using local_ai_test::FixtureContent;
using local_ai_test::ReadFileBytes;
using local_ai_test::Reports;
using local_ai_test::ScopedTempDir;
using local_ai_test::WriteFileBytes;

std::int64_t FixtureSize() { return _wtoi64(EnvironmentText(L"TAVRIN_FIXTURE_SIZE").c_str()); }

ModelSource FixtureSource(const std::wstring& query, bool tls = false) {
  ModelSource source;
  source.host = tls ? L"localhost" : L"127.0.0.1";
  source.port = static_cast<std::uint16_t>(
      _wtoi(EnvironmentText(tls ? L"TAVRIN_FIXTURE_TLS_PORT" : L"TAVRIN_FIXTURE_PORT").c_str()));
  source.secure = tls;
  source.path = L"/Qwen3-4B-Q4_K_M.gguf?" + query;
  source.sizeBytes = FixtureSize();
  const std::wstring digest = EnvironmentText(L"TAVRIN_FIXTURE_SHA256");
  source.sha256.assign(digest.begin(), digest.end());
  return source;
}

// The fixture's answer to a plain GET of |path|, empty on failure.
std::string FixtureGet(const std::wstring& path) {
  ScopedInternet session(WinHttpOpen(L"test", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                     WINHTTP_NO_PROXY_BYPASS, 0));
  ScopedInternet connection(WinHttpConnect(
      session.Get(), L"127.0.0.1",
      static_cast<INTERNET_PORT>(_wtoi(EnvironmentText(L"TAVRIN_FIXTURE_PORT").c_str())), 0));
  ScopedInternet request(WinHttpOpenRequest(connection.Get(), L"GET", path.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
  if (!request ||
      !WinHttpSendRequest(request.Get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.Get(), nullptr)) {
    return {};
  }
  std::string body;
  char buffer[256];
  DWORD read = 0;
  while (WinHttpReadData(request.Get(), buffer, sizeof(buffer), &read) && read > 0) {
    body.append(buffer, read);
  }
  return body;
}

class ModelDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(FixtureSize(), 0) << "run through run_with_fixture.sh";
    content_ = FixtureContent(FixtureSize());
  }
  std::filesystem::path Models() const { return dir_.path() / "Local AI"; }
  std::filesystem::path ModelFile() const { return Models() / "Qwen3-4B-Q4_K_M.gguf"; }
  std::filesystem::path PartFile() const { return Models() / "Qwen3-4B-Q4_K_M.gguf.part"; }
  std::unique_ptr<LocalAiService> MakeService(ModelSource source, LocalAiSettings settings = {}) {
    settings.modelSource = std::move(source);
    return std::make_unique<LocalAiService>(dir_.path(), dir_.path() / "ai-runtime", settings);
  }
  void Reset() { std::filesystem::remove_all(Models()); }

  ScopedTempDir dir_;
  std::string content_;
};

TEST_F(ModelDownloadTest, ResumesRestartsOrSkipsTheRequestAsThePartialFileAllows) {
  const std::int64_t size = FixtureSize();
  struct Case {
    const char* name;
    std::string part;  // "none": no partial file
    std::wstring query;
    std::int64_t firstReport;
  };
  const Case cases[] = {
      {"fresh", "none", L"expect=none", 0},
      // 206 appends to the correct first 1000 bytes.
      {"resume", content_.substr(0, 1000), L"expect=1000", 1000},
      // 200 to a range request: the wrong bytes are truncated away.
      {"range ignored", std::string(1000, 'x'), L"mode=ignore&expect=1000", 0},
      {"oversized part", content_ + "extra", L"expect=none", 0},
      // A complete partial file is verified without asking the server,
      // which would answer 416 here.
      {"complete part", content_, L"mode=status&code=416", size},
      // A 206 starting elsewhere than asked is not appended; the download
      // starts again from byte 0.
      {"range from wrong start", content_.substr(0, 1000), L"mode=wrongstart", 0},
      // A 206 with the whole file to a request without a range is taken like
      // a 200.
      {"206 without a range", "none", L"mode=whole206&expect=none", 0},
  };
  for (const Case& c : cases) {
    Reset();
    if (c.part != "none") WriteFileBytes(PartFile(), c.part);
    auto service = MakeService(FixtureSource(c.query));
    Reports reports;
    ASSERT_TRUE(service->StartModelDownload(reports.Observer())) << c.name;
    const LocalAiSnapshot last = reports.WaitForFinal();
    EXPECT_EQ(last.state, "ready") << c.name;
    EXPECT_EQ(last.error, "") << c.name;
    EXPECT_TRUE(last.installed) << c.name;
    EXPECT_EQ(last.receivedBytes, size) << c.name;
    EXPECT_TRUE(ReadFileBytes(ModelFile()) == content_) << c.name;
    EXPECT_FALSE(std::filesystem::exists(PartFile())) << c.name;
    const std::vector<LocalAiSnapshot> snapshots = reports.Snapshots();
    ASSERT_FALSE(snapshots.empty()) << c.name;
    EXPECT_EQ(snapshots.front().state, "downloading") << c.name;
    EXPECT_EQ(snapshots.front().receivedBytes, c.firstReport) << c.name;
  }
}

TEST_F(ModelDownloadTest, FailuresKeepOrDeleteThePartialFileAsTheyShould) {
  const std::int64_t size = FixtureSize();
  struct Case {
    const char* name;
    std::string part;
    std::wstring query;
    bool wrongDigest;
    const char* error;
    std::int64_t partAfter;  // -1: deleted
  };
  const Case cases[] = {
      {"not found", "none", L"mode=status&code=404", false, "download-http-404", -1},
      {"range refused", content_.substr(0, 1000), L"mode=status&code=416", false,
       "download-http-416", 1000},
      {"short body", "none", L"mode=short&cut=1000", false, "download-incomplete", size - 1000},
      {"resumed short body", content_.substr(0, 5000), L"mode=short&cut=1000&expect=5000", false,
       "download-incomplete", size - 1000},
      {"digest mismatch", "none", L"expect=none", true, "model-hash-invalid", -1},
  };
  for (const Case& c : cases) {
    Reset();
    if (c.part != "none") WriteFileBytes(PartFile(), c.part);
    ModelSource source = FixtureSource(c.query);
    if (c.wrongDigest) source.sha256 = std::string(64, 'a');
    auto service = MakeService(source);
    Reports reports;
    ASSERT_TRUE(service->StartModelDownload(reports.Observer())) << c.name;
    const LocalAiSnapshot last = reports.WaitForFinal();
    EXPECT_EQ(last.state, "error") << c.name;
    EXPECT_EQ(last.error, c.error) << c.name;
    EXPECT_FALSE(std::filesystem::exists(ModelFile())) << c.name;
    if (c.partAfter < 0) {
      EXPECT_FALSE(std::filesystem::exists(PartFile())) << c.name;
    } else {
      EXPECT_EQ(ReadFileBytes(PartFile()), content_.substr(0, c.partAfter)) << c.name;
    }
  }
}

// Data whose file could not be closed may not be on disk: it is kept for
// the next attempt rather than verified.
TEST_F(ModelDownloadTest, APartialFileThatFailsToCloseIsAWriteFailure) {
  LocalAiSettings settings;
  settings.closePartFile = [](HANDLE file) -> BOOL {
    CloseHandle(file);
    return FALSE;
  };
  auto service = MakeService(FixtureSource(L"expect=none"), settings);
  Reports reports;
  ASSERT_TRUE(service->StartModelDownload(reports.Observer()));
  const LocalAiSnapshot last = reports.WaitForFinal();
  EXPECT_EQ(last.state, "error");
  EXPECT_EQ(last.error, "model-write-failed");
  EXPECT_FALSE(std::filesystem::exists(ModelFile()));
  EXPECT_TRUE(ReadFileBytes(PartFile()) == content_);
}

TEST_F(ModelDownloadTest, TooManyBytesFailBeforeTheExcessIsWritten) {
  auto service = MakeService(FixtureSource(L"mode=long&extra=300000"));
  Reports reports;
  ASSERT_TRUE(service->StartModelDownload(reports.Observer()));
  EXPECT_EQ(reports.WaitForFinal().error, "download-size-invalid");
  const std::string part = ReadFileBytes(PartFile());
  EXPECT_LE(part.size(), content_.size());
  EXPECT_EQ(part, content_.substr(0, part.size()));
}

TEST_F(ModelDownloadTest, ReportsComeInOrder) {
  // 1 MiB at 64 KiB per 80 ms: about 1.3 seconds of transfer.
  auto service = MakeService(FixtureSource(L"chunk=65536&delay_ms=80"));
  Reports reports;
  ASSERT_TRUE(service->StartModelDownload(reports.Observer()));
  EXPECT_EQ(reports.WaitForFinal().state, "ready");
  const std::vector<LocalAiSnapshot> snapshots = reports.Snapshots();
  const auto times = reports.Times();
  ASSERT_GE(snapshots.size(), 5u) << "start, progress, progress, verifying, ready";
  EXPECT_EQ(snapshots.front().state, "downloading");
  EXPECT_EQ(snapshots.front().receivedBytes, 0);
  const size_t verifying = snapshots.size() - 2;
  for (size_t i = 1; i < verifying; ++i) {
    EXPECT_EQ(snapshots[i].state, "downloading");
    EXPECT_GT(snapshots[i].receivedBytes, snapshots[i - 1].receivedBytes);
    EXPECT_GT(snapshots[i].bytesPerSecond, 0);
    // The worker spaces its reports 250 ms apart on its own clock reading;
    // the observer reads the clock a moment later, so allow a little slack.
    EXPECT_GE(times[i] - times[i - 1], std::chrono::milliseconds(240));
  }
  EXPECT_EQ(snapshots[verifying].state, "verifying");
  EXPECT_EQ(snapshots.back().state, "ready");
  EXPECT_EQ(snapshots.back().receivedBytes, FixtureSize());
}

TEST_F(ModelDownloadTest, CancelKeepsThePartialFileForAResume) {
  auto service = MakeService(FixtureSource(L"chunk=32768&delay_ms=50"));
  Reports reports;
  ASSERT_TRUE(service->StartModelDownload(reports.Observer()));
  ASSERT_TRUE(reports.WaitFor([](const LocalAiSnapshot& s) { return s.receivedBytes > 0; }));

  // While it runs: a second start and a removal are refused.
  Reports second;
  EXPECT_FALSE(service->StartModelDownload(second.Observer()));
  std::string error;
  EXPECT_FALSE(service->RemoveModel(&error));
  EXPECT_EQ(error, "busy");

  service->CancelModelDownload();
  const LocalAiSnapshot last = reports.WaitForFinal();
  EXPECT_EQ(last.state, "cancelled");
  EXPECT_EQ(last.error, "");
  ASSERT_TRUE(reports.WaitForWorkerEnd());
  const std::string part = ReadFileBytes(PartFile());
  ASSERT_GT(part.size(), 0u);
  ASSERT_LT(part.size(), content_.size());
  EXPECT_EQ(part, content_.substr(0, part.size()));

  // The next attempt asks for exactly the missing bytes.
  auto resumed = MakeService(FixtureSource(L"expect=" + std::to_wstring(part.size())));
  Reports more;
  ASSERT_TRUE(resumed->StartModelDownload(more.Observer()));
  EXPECT_EQ(more.WaitForFinal().state, "ready");
  EXPECT_TRUE(ReadFileBytes(ModelFile()) == content_);
}

TEST_F(ModelDownloadTest, AModelFileInTheWayFailsTheMoveThenGetsReplaced) {
  WriteFileBytes(ModelFile(), "an older, shorter model");
  auto service = MakeService(FixtureSource(L"expect=none"));
  EXPECT_EQ(service->GetSnapshot().state, "not-installed");
  {
    // Held open without delete sharing, the old file can be neither deleted
    // nor replaced.
    ScopedHandle held(CreateFileW(ModelFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    Reports reports;
    ASSERT_TRUE(service->StartModelDownload(reports.Observer()));
    EXPECT_EQ(reports.WaitForFinal().error, "model-activate-failed");
    ASSERT_TRUE(reports.WaitForWorkerEnd());
  }
  EXPECT_TRUE(ReadFileBytes(PartFile()) == content_) << "the verified file is kept";

  // The next attempt finds the complete partial file and only moves it.
  Reports reports;
  ASSERT_TRUE(service->StartModelDownload(reports.Observer()));
  EXPECT_EQ(reports.WaitForFinal().state, "ready");
  EXPECT_TRUE(ReadFileBytes(ModelFile()) == content_);
  EXPECT_TRUE(service->GetSnapshot().installed);
}

TEST_F(ModelDownloadTest, DownloadsOverTlsFromATrustedServer) {
  ASSERT_TRUE(test_fixtures::TrustTestAuthority());
  auto service = MakeService(FixtureSource(L"expect=1000", true));
  WriteFileBytes(PartFile(), content_.substr(0, 1000));
  Reports reports;
  ASSERT_TRUE(service->StartModelDownload(reports.Observer()));
  const LocalAiSnapshot last = reports.WaitForFinal();
  EXPECT_EQ(last.state, "ready") << last.error;
  EXPECT_TRUE(ReadFileBytes(ModelFile()) == content_);
}

// A server that stops sending holds the read until its time-out (30 s);
// shutting down ends the download at once instead of waiting for it.
TEST_F(ModelDownloadTest, ShutdownDoesNotWaitForAServerThatStopsSending) {
  // The fixture sends 64 KiB, then nothing for 25 seconds, less than the
  // read's time-out: a shutdown that waited for the read would return only
  // once the stall has ended.
  auto service = MakeService(FixtureSource(L"mode=stall&id=shutdown&stall_ms=25000"));
  Reports reports;
  ASSERT_TRUE(service->StartModelDownload(reports.Observer()));
  std::string state;
  for (int i = 0; i < 2000 && state != "holding"; ++i) {
    state = FixtureGet(L"/?mode=stall-state&id=shutdown");
    if (state != "holding") Sleep(10);
  }
  ASSERT_EQ(state, "holding");

  service->Shutdown();
  // The stall was still on, or ended because the download let go of the
  // connection; it did not run out.
  EXPECT_NE(FixtureGet(L"/?mode=stall-state&id=shutdown"), "expired")
      << "shutdown waited for the stalled read";
  EXPECT_TRUE(reports.WaitForWorkerEnd());
  const LocalAiSnapshot last = reports.WaitForFinal();
  EXPECT_EQ(last.state, "cancelled");
  // What had arrived is kept for a resume.
  const std::string part = ReadFileBytes(PartFile());
  EXPECT_LE(part.size(), 65536u);
  EXPECT_TRUE(part == content_.substr(0, part.size()));
}

// A cancel ends the download at once wherever it waits for a silent server:
// for the answer's headers, or for more of its body.
TEST_F(ModelDownloadTest, ACancelEndsEveryWaitForAServerThatStopsSending) {
  struct Case {
    const wchar_t* id;
    const wchar_t* query;
  };
  const Case cases[] = {{L"headers", L"&before=headers"}, {L"body", L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.id));
    const std::wstring state_query = std::wstring(L"/?mode=stall-state&id=cancel-") + c.id;
    auto service = MakeService(
        FixtureSource(std::wstring(L"mode=stall&stall_ms=25000&id=cancel-") + c.id + c.query));
    Reports reports;
    ASSERT_TRUE(service->StartModelDownload(reports.Observer()));
    std::string state;
    for (int i = 0; i < 2000 && state != "holding"; ++i) {
      state = FixtureGet(state_query);
      if (state != "holding") Sleep(10);
    }
    ASSERT_EQ(state, "holding");

    service->CancelModelDownload();
    EXPECT_EQ(reports.WaitForFinal().state, "cancelled");
    ASSERT_TRUE(reports.WaitForWorkerEnd());
    // The stall was still on, or ended because the download let go of the
    // connection; it did not run out.
    EXPECT_NE(FixtureGet(state_query), "expired") << "the cancel waited for the stalled server";
    service->Shutdown();
  }
}

}  // namespace
