// The local assistant's bridge actions without a model server: the answers
// that need no running server, and the question's way to the service and
// back.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bridge/chat_request.h"
#include "bridge/local_ai_actions_test_support.h"
#include "common/scoped_handle.h"

namespace {

// Equals the size given to UnreachableSource, so writing this many bytes makes a complete model.
constexpr std::int64_t kModelSize = 4096;
// The reply text for BridgeFailure::kLocalAiPromptInvalid: a status code, then a message.
constexpr char kPromptInvalid[] = "400 Local AI prompt is invalid.";
// The reply when StartGeneration refuses; in these tests it shows that a question passed every
// check.
constexpr char kNotReady[] = R"({"ok":false,"status":"not-ready-or-busy"})";

TEST_F(LocalAiActionsTest, WithoutTheServiceOnlySuspendAnswers) {
  // With no service each action but suspend stops at its first check; the prompt field is there so
  // runLocalAi has nothing else to fail on.
  BridgeTestPeer::SetLocalAi(handler(), nullptr);
  for (const char* action : {"getLocalAiStatus", "inspectLocalAiHardware", "installLocalAi",
                             "cancelLocalAiInstall", "removeLocalAi", "runLocalAi"}) {
    EXPECT_EQ(Ask(ui(), std::string(R"({"action":")") + action + R"(","prompt":"a"})"),
              "503 Local AI service is unavailable.")
        << action;
  }
  // Suspend always answers, with ok false when there is no service.
  EXPECT_EQ(Ask(ui(), R"({"action":"suspendLocalAi"})"), R"({"ok":false})");
}

TEST_F(LocalAiActionsTest, StatusAndHardwareAreWrittenForTheInterface) {
  UseService(UnreachableSource(kModelSize));
  CefRefPtr<CefDictionaryValue> status = AskForDictionary(ui(), R"({"action":"getLocalAiStatus"})");
  ASSERT_TRUE(status);
  // A snapshot has 11 keys; the actions that add started, ok or status make 12 or 13.
  EXPECT_EQ(status->GetSize(), 11u);
  EXPECT_EQ(status->GetString("state").ToString(), "not-installed");
  EXPECT_EQ(status->GetString("modelName").ToString(), "Qwen3 4B Q4_K_M");
  EXPECT_EQ(std::filesystem::path(status->GetString("modelPath").ToWString()), ModelFile());
  // Byte counts are written as doubles, so sizes beyond the int range survive.
  EXPECT_EQ(status->GetType("totalBytes"), VTYPE_DOUBLE);
  EXPECT_EQ(status->GetDouble("totalBytes"), kModelSize);
  EXPECT_FALSE(status->GetBool("runtimeAvailable"));

  // The keys appear in sorted order and byte counts carry .0, being doubles.
  EXPECT_EQ(Ask(ui(), R"({"action":"inspectLocalAiHardware"})"),
            R"({"canInstall":true,"cpuName":"Test CPU","dedicatedGpuBytes":6442450944.0,)"
            R"("freeDiskBytes":107374182400.0,"gpuName":"Test GPU","grade":"excellent",)"
            R"("logicalProcessors":8,"memoryBytes":17179869184.0,"performance":"fast",)"
            R"("vulkanAvailable":true})");
}

TEST_F(LocalAiActionsTest, TheQuestionIsCheckedBeforeTheServiceIsAsked) {
  UseService(UnreachableSource(kModelSize));  // no model: the service refuses
  const std::string prompt(16384, 'p');
  const std::string context(65536, 'c');
  const std::string command(4096, 'k');
  struct Case {
    const char* name;
    std::string request;
    const char* answer;
  };
  // A prompt that is missing or not a string fails like an empty one, as do 16385 bytes of prompt
  // and 65537 of context, one over each limit. A context that is not a string is taken like a
  // missing one; every question that passes meets the missing model and gets kNotReady.
  const Case cases[] = {
      {"no prompt", R"({"action":"runLocalAi"})", kPromptInvalid},
      {"empty prompt", RunRequest(""), kPromptInvalid},
      {"prompt not a string", R"({"action":"runLocalAi","prompt":7})", kPromptInvalid},
      {"prompt of 16385 bytes", RunRequest(prompt + "p"), kPromptInvalid},
      {"context of 65537 bytes", RunRequest("p", context + "c"), kPromptInvalid},
      // Within its limit, but with the system text the prompt alone is too
      // long for the model's window: the question is at fault, there is
      // nothing to wait for.
      {"prompt at its limit", RunRequest(prompt, context), kPromptInvalid},
      {"prompt the size of the window", RunRequest(std::string(kPromptBudgetBytes, 'p')),
       kPromptInvalid},
      // The context is cut to the window, escaped quotes and all.
      {"a command's longest prompt with the longest context", RunRequest(command, context),
       kNotReady},
      {"context that escaping doubles", RunRequest(command, std::string(65536, '"')), kNotReady},
      {"context not a string", R"({"action":"runLocalAi","prompt":"p","context":[1]})", kNotReady},
  };
  for (const Case& c : cases) EXPECT_EQ(Ask(ui(), c.request), c.answer) << c.name;
  // The run counter moves only when StartGeneration accepts, so neither failed checks nor refusals
  // arm an idle stop.
  EXPECT_EQ(BridgeTestPeer::LocalAiRun(handler()), 0u) << "no question was accepted";
}

TEST_F(LocalAiActionsTest, AnAcceptedQuestionIsAnsweredOnceByItsGeneration) {
  // A complete model without a model server: the generation fails, and its
  // code is the answer.
  WriteModel(kModelSize);
  UseService(UnreachableSource(kModelSize));
  const cef_test::QueryId id = AskLater(RunRequest("Bu sayfa ne anlatıyor?"));
  // StartGeneration accepted, then the generation failed without a server, and its code became the
  // single answer.
  EXPECT_EQ(WaitForAnswer(id), R"({"ok":false,"status":"runtime-or-model-missing"})");
  EXPECT_EQ(BridgeTestPeer::LocalAiRun(handler()), 1u);
  // Running later tasks shows that no second answer arrives.
  TestBrowserProcess::RunTasks();
  EXPECT_EQ(cef_test::GetAnswers(id).size(), 1u);
}

TEST_F(LocalAiActionsTest, ARefusedQuestionLeavesTheIdleStopOfTheAcceptedOne) {
  WriteModel(kModelSize);
  UseService(UnreachableSource(kModelSize));
  // The first question is accepted and arms the idle stop for counter 1.
  EXPECT_NE(WaitForAnswer(AskLater(RunRequest("birinci"))), "no answer");

  // Without the model the next question is refused.
  EXPECT_NE(Ask(ui(), R"({"action":"removeLocalAi"})").find(R"("ok":true)"), std::string::npos);
  // The refusal comes 60 s after the first question and leaves the counter at 1.
  cef_test::AdvanceClock(60000);
  EXPECT_EQ(Ask(ui(), RunRequest("ikinci")), kNotReady);

  // The accepted question's stop still acts, five minutes after it.
  cef_test::AdvanceClock(kModelServerIdleStopMs - 60000 - 1);
  EXPECT_TRUE(process_.UiEvents("local-ai-status").empty());
  cef_test::AdvanceClock(1);
  const std::vector<std::string> events = process_.UiEvents("local-ai-status");
  ASSERT_EQ(events.size(), 1u);
  // The stop reports the server as not running.
  EXPECT_NE(events[0].find(R"("running":false)"), std::string::npos) << events[0];
}

TEST_F(LocalAiActionsTest, RemovalCancellationAndSuspensionAnswerWithTheStatus) {
  WriteModel(kModelSize);
  UseService(UnreachableSource(kModelSize));
  {
    // A model file that another program holds open without delete sharing
    // stays.
    const ScopedHandle held(CreateFileW(ModelFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    CefRefPtr<CefDictionaryValue> refused = AskForDictionary(ui(), R"({"action":"removeLocalAi"})");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->GetBool("ok"));
    EXPECT_EQ(refused->GetString("status").ToString(), "remove-failed");
    EXPECT_EQ(refused->GetString("state").ToString(), "ready");
  }
  // The handle closed with its scope, so this removal succeeds.
  CefRefPtr<CefDictionaryValue> removed = AskForDictionary(ui(), R"({"action":"removeLocalAi"})");
  ASSERT_TRUE(removed);
  EXPECT_TRUE(removed->GetBool("ok"));
  EXPECT_EQ(removed->GetString("status").ToString(), "removed");
  EXPECT_EQ(removed->GetString("state").ToString(), "not-installed");
  EXPECT_FALSE(std::filesystem::exists(ModelFile()));

  CefRefPtr<CefDictionaryValue> cancelled =
      AskForDictionary(ui(), R"({"action":"cancelLocalAiInstall"})");
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(cancelled->GetBool("ok"));
  EXPECT_EQ(cancelled->GetString("state").ToString(), "not-installed");
  // The snapshot's 11 keys plus ok.
  EXPECT_EQ(cancelled->GetSize(), 12u);

  // The service exists, so ok is true even with no server running.
  EXPECT_EQ(Ask(ui(), R"({"action":"suspendLocalAi"})"), R"({"ok":true})");
  EXPECT_TRUE(process_.UiEvents("local-ai-status").empty()) << "suspending raises no event";
}

}  // namespace
