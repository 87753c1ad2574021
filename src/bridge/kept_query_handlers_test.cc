/*
 * Tests the handler's kept context requests and assistant commands through the test peer, and the
 * idle stop of the local model server. Context requests share one table of four, with tokens
 * counted across tabs. Assistant commands are numbered on their own with the ai- prefix, and each
 * kind times out once, after its own delay, on the manual clock. The idle-stop tests arm a stop
 * for a numbered run and check the status events sent to the interface page. Only the latest run's
 * stop acts, and a stop that finds the service busy waits another period.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bridge/bridge_test_support.h"

namespace {

// Records what the page would receive.
class RecordingCallback : public BridgeCallback {
 public:
  void Success(const CefString& response) override { answers.push_back(response.ToString()); }
  void Failure(int error_code, const CefString& error_message) override {
    answers.push_back(std::to_string(error_code) + " " + error_message.ToString());
  }
  std::vector<std::string> answers;

 private:
  IMPLEMENT_REFCOUNTING(RecordingCallback);
};

class KeptQueryHandlersTest : public BridgeTest {
 protected:
  void SetUp() override {
    // The clock is switched to manual before the base fixture sets up, so the tests decide when
    // delayed tasks become due.
    cef_test::UseManualClock();
    BridgeTest::SetUp();
  }
};

TEST_F(KeptQueryHandlersTest, TheFifthKeptRequestIsRefusedAndTokensCountAcrossTabs) {
  std::vector<std::string> tokens;
  for (const char* tab : {"a", "b", "a", "c"}) {
    tokens.push_back(
        BridgeTestPeer::KeepContextRequest(handler(), tab, new RecordingCallback).value_or("-"));
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"1-a", "2-b", "3-a", "4-c"}));
  // A fifth request is refused while four are waiting, whatever its tab.
  EXPECT_FALSE(BridgeTestPeer::KeepContextRequest(handler(), "a", new RecordingCallback));

  // A refused request used no number; an answered one makes room.
  ASSERT_TRUE(BridgeTestPeer::TakeContextRequest(handler(), "2-b"));
  // Number 5 follows 4, since the refused request used none.
  EXPECT_EQ(BridgeTestPeer::KeepContextRequest(handler(), "b", new RecordingCallback), "5-b");

  // Assistant commands have a numbering of their own.
  EXPECT_EQ(BridgeTestPeer::KeepAiCommand(handler(), new RecordingCallback), "ai-1");
  EXPECT_EQ(BridgeTestPeer::KeepAiCommand(handler(), new RecordingCallback), "ai-2");
}

TEST_F(KeptQueryHandlersTest, TimeOutsAnswerAtTheirExactTimeOnce) {
  CefRefPtr<RecordingCallback> context = new RecordingCallback;
  CefRefPtr<RecordingCallback> command = new RecordingCallback;
  ASSERT_TRUE(BridgeTestPeer::KeepContextRequest(handler(), "a", context));
  ASSERT_TRUE(BridgeTestPeer::KeepAiCommand(handler(), command));

  // Both were kept at time 0; the context request is due at 4000 ms.
  cef_test::AdvanceClock(3999);
  EXPECT_TRUE(context->answers.empty()) << "answered before its time";
  cef_test::AdvanceClock(1);
  EXPECT_EQ(context->answers,
            (std::vector<std::string>{"408 Active page did not return context in time."}));
  EXPECT_FALSE(BridgeTestPeer::TakeContextRequest(handler(), "1-a"));

  // 4000 ms have passed since the command was kept, so this leaves the clock one millisecond short
  // of kAiCommandTimeoutMs.
  cef_test::AdvanceClock(kAiCommandTimeoutMs - 4000 - 1);
  EXPECT_TRUE(command->answers.empty());
  cef_test::AdvanceClock(1);
  EXPECT_EQ(command->answers, (std::vector<std::string>{"408 AI command timed out."}));
  EXPECT_EQ(BridgeTestPeer::PendingAiCommands(handler()), 0u);

  // Ten more minutes bring no second failure to either query.
  cef_test::AdvanceClock(600000);
  EXPECT_EQ(context->answers.size(), 1u);
  EXPECT_EQ(command->answers.size(), 1u);
}

TEST_F(KeptQueryHandlersTest, AnAnswerBeforeTheTimeOutLeavesItNothingToDo) {
  CefRefPtr<RecordingCallback> callback = new RecordingCallback;
  const std::string token =
      BridgeTestPeer::KeepContextRequest(handler(), "a", callback).value_or("");
  cef_test::AdvanceClock(3999);
  std::optional<PendingContextRequest> request =
      BridgeTestPeer::TakeContextRequest(handler(), token);
  ASSERT_TRUE(request);
  // The taken entry still carries the tab it was kept for.
  EXPECT_EQ(request->tabId, "a");
  request->callback->Success("{}");
  cef_test::AdvanceClock(10000);
  // The test's own Success is the only answer, because the time-out found no entry.
  EXPECT_EQ(callback->answers, (std::vector<std::string>{"{}"}));
}

}  // namespace

namespace {

TEST_F(KeptQueryHandlersTest, OnlyTheLatestRunsIdleStopActsAfterFiveMinutes) {
  // Run 1 arms its stop at 0 ms, due at 300000 ms. At 100000 ms run 2 becomes current and arms a
  // stop due at 400000 ms.
  BridgeTestPeer::SetLocalAiRun(handler(), 1);
  handler().ArmModelServerIdleStop(1);
  cef_test::AdvanceClock(100000);
  BridgeTestPeer::SetLocalAiRun(handler(), 2);
  handler().ArmModelServerIdleStop(2);

  // The first run's stop finds a later run and does nothing.
  cef_test::AdvanceClock(200000);
  // At 300000 ms run 1's stop has passed without an event.
  EXPECT_TRUE(process_.UiEvents("local-ai-status").empty());
  cef_test::AdvanceClock(99999);
  EXPECT_TRUE(process_.UiEvents("local-ai-status").empty());
  // At 400000 ms run 2's stop is due and sends exactly one status event, reporting the server not
  // running and not busy.
  cef_test::AdvanceClock(1);
  const auto events = process_.UiEvents("local-ai-status");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].find(R"("running":false)"), std::string::npos);
  EXPECT_NE(events[0].find(R"("busy":false)"), std::string::npos);
}

// A generation that keeps the service busy: the stand-in server never
// becomes ready, so the service polls it until it shuts down.
std::unique_ptr<LocalAiService> BusyService(const std::filesystem::path& folder) {
  // Makes a model folder holding a small model file, and a runtime folder holding a copy of the
  // server program the build points to.
  const std::filesystem::path models = folder / L"Local AI";
  const std::filesystem::path runtime = folder / L"ai-runtime";
  std::filesystem::create_directories(models);
  std::filesystem::create_directories(runtime);
  std::ofstream(models / L"Qwen3-4B-Q4_K_M.gguf", std::ios::binary) << "model";
  std::filesystem::copy_file(TAVRIN_STANDIN_SERVER_PATH, runtime / L"llama-server.exe");
  SetEnvironmentVariableW(L"TAVRIN_STANDIN_MODE", L"never-ready");
  LocalAiSettings settings;
  // 5 is the length of the text "model" written above.
  settings.modelSource.sizeBytes = 5;
  // A million readiness passes 50 ms apart keep the service polling far longer than any test runs.
  settings.readinessPasses = 1000000;
  settings.readinessIntervalMs = 50;
  auto service = std::make_unique<LocalAiService>(folder, runtime, settings);
  // The generation's result is ignored; the test only needs the service busy.
  EXPECT_TRUE(service->StartGeneration("{}", [](bool, std::string, std::string) {}));
  return service;
}

TEST_F(KeptQueryHandlersTest, AnIdleStopThatFindsTheServiceBusyLooksAgainLater) {
  // The folder sits beside the download folder and is named with the process id, so separate test
  // processes don't share it; it is removed first to clear leftovers.
  const std::filesystem::path folder =
      download_folder_.parent_path() /
      (L"tavrin-idle-stop-" + std::to_wstring(GetCurrentProcessId()));
  std::filesystem::remove_all(folder);
  BridgeTestPeer::SetLocalAi(handler(), BusyService(folder));
  LocalAiService* service = BridgeTestPeer::LocalAi(handler());
  ASSERT_TRUE(service->GetSnapshot().busy);

  BridgeTestPeer::SetLocalAiRun(handler(), 1);
  handler().ArmModelServerIdleStop(1);
  // Two full idle periods pass while the service is busy, and neither stop acts.
  cef_test::AdvanceClock(300000);
  cef_test::AdvanceClock(300000);
  EXPECT_TRUE(process_.UiEvents("local-ai-status").empty()) << "stopped while busy";
  EXPECT_TRUE(service->GetSnapshot().busy);

  // The question ends (here: the service shuts down); the next look stops
  // the server and reports it.
  service->Shutdown();
  ASSERT_FALSE(service->GetSnapshot().busy);
  // One period after the shutdown, the next stop finds the service idle and sends the single
  // status event.
  cef_test::AdvanceClock(300000);
  const auto events = process_.UiEvents("local-ai-status");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].find(R"("busy":false)"), std::string::npos);

  // The service is taken off the handler and the environment variable cleared before the folder is
  // removed, ignoring removal errors.
  BridgeTestPeer::SetLocalAi(handler(), nullptr);
  SetEnvironmentVariableW(L"TAVRIN_STANDIN_MODE", nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
