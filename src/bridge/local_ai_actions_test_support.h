#ifndef TAVRIN_BRIDGE_LOCAL_AI_ACTIONS_TEST_SUPPORT_H_
#define TAVRIN_BRIDGE_LOCAL_AI_ACTIONS_TEST_SUPPORT_H_

// A browser process whose local assistant keeps its files in a folder of
// the test, on the runtime's manual clock.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/bridge_test_support.h"
#include "common/json_util.h"
#include "local_ai/local_ai_test_support.h"

// Hardware the model runs on, and hardware it does not.
inline HardwareProfile CapableHardware() {
  HardwareProfile profile;
  profile.cpuName = "Test CPU";
  profile.gpuName = "Test GPU";
  profile.memoryBytes = 17'179'869'184;
  profile.dedicatedGpuBytes = 6'442'450'944;
  profile.freeDiskBytes = 107'374'182'400;
  profile.logicalProcessors = 8;
  profile.vulkanAvailable = true;
  return profile;
}
inline HardwareProfile IncapableHardware() {
  HardwareProfile profile = CapableHardware();
  profile.memoryBytes = 4'294'967'296;
  return profile;
}

class LocalAiActionsTest : public BridgeTest {
 protected:
  void SetUp() override {
    cef_test::UseManualClock();
    BridgeTest::SetUp();
  }
  void TearDown() override {
    BridgeTest::TearDown();
    SetEnvironmentVariableW(L"TAVRIN_STANDIN_MODE", nullptr);
    SetEnvironmentVariableW(L"TAVRIN_STANDIN_EVENTS", nullptr);
  }

  std::filesystem::path ModelFile() const {
    return dir_.path() / "Local AI" / "Qwen3-4B-Q4_K_M.gguf";
  }
  std::filesystem::path Runtime() const { return dir_.path() / "ai-runtime"; }
  void WriteModel(std::int64_t size) {
    local_ai_test::WriteFileBytes(ModelFile(), std::string(static_cast<size_t>(size), 'm'));
  }
  // Puts the stand-in model server where the service looks for it.
  void InstallRuntime() {
    const std::wstring standin = local_ai_test::EnvironmentText(L"TAVRIN_STANDIN_SERVER");
    ASSERT_FALSE(standin.empty()) << "run through run_with_fixture.sh";
    std::filesystem::create_directories(Runtime());
    std::filesystem::copy_file(standin, Runtime() / "llama-server.exe");
  }

  // Gives the browser a service over the test's folder: a model of
  // |settings.modelSource.sizeBytes| bytes is complete.
  void UseService(LocalAiSettings settings) {
    settings.readinessIntervalMs = 100;
    settings.readinessPasses = 300;
    BridgeTestPeer::SetLocalAi(
        handler(), std::make_unique<LocalAiService>(dir_.path(), Runtime(), std::move(settings)));
  }
  // A service whose model comes from a port nobody listens on.
  static LocalAiSettings UnreachableSource(std::int64_t size,
                                           HardwareProfile hardware = CapableHardware()) {
    LocalAiSettings settings;
    settings.modelSource.host = L"127.0.0.1";
    settings.modelSource.port = 1;
    settings.modelSource.secure = false;
    settings.modelSource.path = L"/model.gguf";
    settings.modelSource.sizeBytes = size;
    settings.modelSource.sha256 = std::string(64, '0');
    settings.measureHardware = [hardware] { return hardware; };
    return settings;
  }

  cef_test::QueryId AskLater(const std::string& request) {
    const cef_test::QueryId id = cef_test::SendQuery(ui(), ui()->GetMainFrame(), request);
    EXPECT_NE(id, 0);
    TestBrowserProcess::RunTasks();
    return id;
  }
  static std::string RunRequest(const std::string& prompt, const std::string& context = "",
                                const std::string& language = "tr") {
    CefRefPtr<CefDictionaryValue> request = CefDictionaryValue::Create();
    request->SetString("action", "runLocalAi");
    request->SetString("prompt", prompt);
    request->SetString("context", context);
    request->SetString("language", language);
    return CefWriteJSON(DictionaryToValue(request), JSON_WRITER_DEFAULT).ToString();
  }

  // Runs the UI thread's tasks until |done| holds, for at most a minute of
  // waiting on the service's threads.
  template <typename Done>
  static bool RunTasksUntil(Done done) {
    for (int i = 0; i < 12000; ++i) {
      TestBrowserProcess::RunTasks();
      if (done()) return true;
      Sleep(5);
    }
    return false;
  }
  // The one answer of |id| once it came, as Ask gives it.
  static std::string WaitForAnswer(cef_test::QueryId id) {
    if (!RunTasksUntil([id] { return !cef_test::GetAnswers(id).empty(); })) return "no answer";
    const std::vector<cef_test::QueryAnswer> answers = cef_test::GetAnswers(id);
    if (answers.size() != 1) return "answers: " + std::to_string(answers.size());
    if (answers[0].success) return answers[0].response.ToString();
    return std::to_string(answers[0].error_code) + " " + answers[0].error_message.ToString();
  }

  LocalAiService& service() { return *BridgeTestPeer::LocalAi(handler()); }

  local_ai_test::ScopedTempDir dir_;
};

#endif  // TAVRIN_BRIDGE_LOCAL_AI_ACTIONS_TEST_SUPPORT_H_
