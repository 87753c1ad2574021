#include "local_ai/local_ai_service.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "common/string_util.h"
#include "local_ai/local_ai_test_support.h"

namespace {

using local_ai_test::Reports;
using local_ai_test::ScopedTempDir;
using local_ai_test::StartGenerationOnceFree;
using local_ai_test::WriteFileBytes;

// This is both the source's declared size and the size a model file must have for construction to
// report "ready". A file one byte short counts as not installed.
constexpr std::int64_t kModelSize = 4096;

// A source nobody listens on: downloads fail at once with a connection error.
LocalAiSettings UnreachableSettings() {
  LocalAiSettings settings;
  settings.modelSource.host = L"127.0.0.1";
  settings.modelSource.port = 1;
  settings.modelSource.secure = false;
  settings.modelSource.path = L"/model.gguf";
  settings.modelSource.sizeBytes = kModelSize;
  settings.modelSource.sha256 = std::string(64, '0');
  return settings;
}

class LocalAiServiceTest : public ::testing::Test {
 protected:
  // The models folder lies under the profile folder given to the constructor, and the runtime
  // folder lies beside the profile.
  std::filesystem::path Models() const { return dir_.path() / "profile" / "Local AI"; }
  std::filesystem::path ModelFile() const { return Models() / "Qwen3-4B-Q4_K_M.gguf"; }
  std::filesystem::path PartFile() const { return Models() / "Qwen3-4B-Q4_K_M.gguf.part"; }
  std::filesystem::path Runtime() const { return dir_.path() / "ai-runtime"; }
  // The service reads the files on disk when it is built. A test that writes files after
  // construction must build a new service before the change is seen.
  std::unique_ptr<LocalAiService> MakeService() {
    return std::make_unique<LocalAiService>(dir_.path() / "profile", Runtime(),
                                            UnreachableSettings());
  }

  ScopedTempDir dir_;
};

TEST_F(LocalAiServiceTest, ConstructionReadsTheFilesOnDisk) {
  struct Case {
    const char* name;
    std::int64_t modelBytes;  // -1: no model file
    std::int64_t partBytes;   // -1: no partial file
    const char* state;
    bool installed;
    std::int64_t receivedBytes;
  };
  const Case cases[] = {
      {"nothing", -1, -1, "not-installed", false, 0},
      {"model of another size", kModelSize - 1, -1, "not-installed", false, 0},
      {"complete model", kModelSize, -1, "ready", true, 0},
      {"partial file", -1, 1234, "not-installed", false, 1234},
  };
  for (const Case& c : cases) {
    // All cases share one fixture folder, so the profile is cleared before each case to start from
    // an empty disk.
    std::filesystem::remove_all(dir_.path() / "profile");
    if (c.modelBytes >= 0) WriteFileBytes(ModelFile(), std::string(c.modelBytes, 'm'));
    if (c.partBytes >= 0) WriteFileBytes(PartFile(), std::string(c.partBytes, 'p'));
    const LocalAiSnapshot snapshot = MakeService()->GetSnapshot();
    EXPECT_EQ(snapshot.state, c.state) << c.name;
    EXPECT_EQ(snapshot.installed, c.installed) << c.name;
    EXPECT_EQ(snapshot.receivedBytes, c.receivedBytes) << c.name;
    EXPECT_EQ(snapshot.error, "") << c.name;
    // totalBytes comes from the settings, even when no file exists.
    EXPECT_EQ(snapshot.totalBytes, kModelSize) << c.name;
    EXPECT_FALSE(snapshot.running) << c.name;
  }
}

TEST_F(LocalAiServiceTest, SnapshotNamesTheModelAndSeesTheRuntime) {
  auto service = MakeService();
  LocalAiSnapshot snapshot = service->GetSnapshot();
  EXPECT_EQ(snapshot.modelName, "Qwen3 4B Q4_K_M");
  EXPECT_EQ(Utf8ToWide(snapshot.modelPath), ModelFile().native());
  EXPECT_FALSE(snapshot.runtimeAvailable);
  // Only a download creates the models folder, as the next test checks.
  EXPECT_FALSE(std::filesystem::exists(Models())) << "construction creates nothing";

  // The runtime is looked up on every snapshot rather than at construction, so writing
  // llama-server.exe later turns runtimeAvailable true.
  WriteFileBytes(Runtime() / "llama-server.exe", "MZ");
  EXPECT_TRUE(service->GetSnapshot().runtimeAvailable);
}

TEST_F(LocalAiServiceTest, FailedDownloadReportsItsCodeThenACompleteModelMakesItReady) {
  auto service = MakeService();
  Reports reports;
  ASSERT_TRUE(service->StartModelDownload(reports.Observer()));
  LocalAiSnapshot last = reports.WaitForFinal();
  EXPECT_EQ(last.state, "error");
  EXPECT_EQ(last.error, "download-connection-failed");
  EXPECT_TRUE(std::filesystem::is_directory(Models()));
  // The test waits for the worker to end before the next start, so a refusal there can only come
  // from the complete model and not from a running download.
  ASSERT_TRUE(reports.WaitForWorkerEnd());

  // Start refused at the "already complete" step: ready, error kept, no report.
  WriteFileBytes(ModelFile(), std::string(kModelSize, 'm'));
  Reports unused;
  EXPECT_FALSE(service->StartModelDownload(unused.Observer()));
  const LocalAiSnapshot snapshot = service->GetSnapshot();
  EXPECT_EQ(snapshot.state, "ready");
  EXPECT_EQ(snapshot.error, "download-connection-failed");
}

TEST_F(LocalAiServiceTest, CancelWithoutDownloadIsClearedByTheNextStart) {
  auto service = MakeService();
  // A cancel given while no download runs must leave no flag behind that would end the next
  // download.
  service->CancelModelDownload();
  Reports reports;
  ASSERT_TRUE(service->StartModelDownload(reports.Observer()));
  EXPECT_EQ(reports.WaitForFinal().error, "download-connection-failed")
      << "a stale cancel would have ended the download as cancelled";
}

// The worker reports its failure before it ends: while it still reports,
// the download counts as running, and the model cannot be removed.
TEST_F(LocalAiServiceTest, ADownloadStillReportingItsErrorIsBusyForRemoval) {
  // The observer blocks on the error report until let_go is set. This holds the worker after it
  // has set "error" but before it ends. The 30-second limits keep a faulty service from hanging
  // the test.
  auto service = MakeService();
  std::mutex mutex;
  std::condition_variable changed;
  bool reporting_error = false;
  bool let_go = false;
  ASSERT_TRUE(service->StartModelDownload([&](const LocalAiSnapshot& snapshot) {
    if (snapshot.state != "error") return;
    std::unique_lock lock(mutex);
    reporting_error = true;
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(30), [&] { return let_go; });
  }));
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return reporting_error; }));
  }
  std::string error;
  EXPECT_FALSE(service->RemoveModel(&error));
  EXPECT_EQ(error, "busy");
  {
    std::lock_guard lock(mutex);
    let_go = true;
  }
  // The notification is sent after the lock is released, so the woken observer can take the lock
  // at once.
  changed.notify_all();
  // Once the worker has ended the model goes.
  bool removed = false;
  // Polls up to 2000 times at 5 ms, about ten seconds, because the worker ends on its own thread
  // after the observer returns.
  for (int i = 0; i < 2000 && !removed; ++i) {
    removed = service->RemoveModel(nullptr);
    if (!removed) Sleep(5);
  }
  EXPECT_TRUE(removed);
}

TEST_F(LocalAiServiceTest, RemoveModelDeletesBothFiles) {
  WriteFileBytes(ModelFile(), std::string(kModelSize, 'm'));
  WriteFileBytes(PartFile(), "partial");
  auto service = MakeService();
  std::string error = "untouched";
  ASSERT_TRUE(service->RemoveModel(&error));
  // A successful removal leaves the caller's error string untouched.
  EXPECT_EQ(error, "untouched");
  EXPECT_FALSE(std::filesystem::exists(ModelFile()));
  EXPECT_FALSE(std::filesystem::exists(PartFile()));
  const LocalAiSnapshot snapshot = service->GetSnapshot();
  EXPECT_EQ(snapshot.state, "not-installed");
  EXPECT_EQ(snapshot.receivedBytes, 0);
  EXPECT_TRUE(service->RemoveModel(nullptr)) << "missing files count as deleted";
}

TEST_F(LocalAiServiceTest, RemoveModelFailsWhenAFileStays) {
  for (const bool holdModel : {true, false}) {
    WriteFileBytes(ModelFile(), std::string(kModelSize, 'm'));
    WriteFileBytes(PartFile(), "partial");
    auto service = MakeService();
    // Held open without delete sharing, the file cannot be deleted.
    const std::filesystem::path held = holdModel ? ModelFile() : PartFile();
    // Share mode 0 denies delete sharing. The loop holds each file in turn, so either file staying
    // makes removal fail.
    ScopedHandle handle(CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(handle);
    std::string error;
    EXPECT_FALSE(service->RemoveModel(&error)) << holdModel;
    EXPECT_EQ(error, "remove-failed") << holdModel;
    // Whichever file stays, the snapshot still reads "ready" after the failed removal.
    EXPECT_EQ(service->GetSnapshot().state, "ready") << holdModel;
    // Once the handle is closed the same removal succeeds, so the earlier failure came only from
    // the open handle.
    handle.Reset();
    EXPECT_TRUE(service->RemoveModel(nullptr)) << holdModel;
  }
}

// The body size limits are checked at their edges: 0 and 131,073 bytes are refused, while 1 and
// 131,072 are accepted.
TEST_F(LocalAiServiceTest, GenerationNeedsReadyStateAndABodyOfOneTo131072Bytes) {
  auto service = MakeService();
  bool called = false;
  auto mustNotRun = [&called](bool, std::string, std::string) { called = true; };
  EXPECT_FALSE(service->StartGeneration("{}", mustNotRun)) << "not installed";

  WriteFileBytes(ModelFile(), std::string(kModelSize, 'm'));
  // The service is rebuilt so that construction sees the model file and reports "ready".
  service = MakeService();
  EXPECT_FALSE(service->StartGeneration("", mustNotRun));
  EXPECT_FALSE(service->StartGeneration(std::string(131'073, 'x'), mustNotRun));
  EXPECT_FALSE(called);

  // Accepted; without a runtime the one reply says so.
  for (const size_t size : {size_t{1}, size_t{131'072}}) {
    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::string> replies;
    // The helper asks for a new callback on each attempt, so each call to StartGeneration receives
    // a fresh one.
    ASSERT_TRUE(StartGenerationOnceFree(*service, std::string(size, 'x'), [&] {
      return [&](bool success, std::string status, std::string body) {
        std::lock_guard lock(mutex);
        replies.push_back((success ? "ok:" : "failed:") + status + ":" + body);
        done.notify_all();
      };
    })) << size;
    std::unique_lock lock(mutex);
    done.wait_for(lock, std::chrono::seconds(10), [&] { return !replies.empty(); });
    ASSERT_EQ(replies.size(), 1u) << size;
    // With a model file but no llama-server.exe in the runtime folder, the single reply fails with
    // this code and an empty body.
    EXPECT_EQ(replies[0], "failed:runtime-or-model-missing:");
  }
  service->Shutdown();
  // busy reads false once Shutdown has returned.
  EXPECT_FALSE(service->GetSnapshot().busy);
}

TEST_F(LocalAiServiceTest, ShutdownRefusesEveryLaterStart) {
  WriteFileBytes(ModelFile(), std::string(kModelSize, 'm'));
  auto service = MakeService();
  service->Shutdown();
  // A second Shutdown is accepted without effect.
  service->Shutdown();
  bool called = false;
  EXPECT_FALSE(
      service->StartGeneration("{}", [&](bool, std::string, std::string) { called = true; }));
  // The model is deleted so that the download is not refused as already complete; the refusal can
  // then only come from the shutdown.
  std::filesystem::remove(ModelFile());
  EXPECT_FALSE(service->StartModelDownload([&](const LocalAiSnapshot&) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(service->GetSnapshot().state, "ready") << "a refused start changes nothing";
}

}  // namespace
