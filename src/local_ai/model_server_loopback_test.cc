// The model server's life with the stand-in llama-server.exe, which
// run_with_fixture.sh names in TAVRIN_STANDIN_SERVER.

#include <windows.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "local_ai/local_ai_service.h"
#include "local_ai/local_ai_test_support.h"
#include "local_ai/server_command_line.h"
#include "local_ai/server_process.h"

namespace {

using local_ai_test::EnvironmentText;
using local_ai_test::Reports;
using local_ai_test::ScopedTempDir;
using local_ai_test::StartGenerationOnceFree;
using local_ai_test::WriteFileBytes;

constexpr std::int64_t kModelSize = 2048;

struct Reply {
  bool success = false;
  std::string status;
  std::string body;
};

class Replies {
 public:
  LocalAiReplyCallback Callback() {
    return [this](bool success, std::string status, std::string body) {
      std::lock_guard lock(mutex_);
      replies_.push_back({success, std::move(status), std::move(body)});
      changed_.notify_all();
    };
  }
  // The one reply, waiting at most 30 seconds for it.
  Reply Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(30), [this] { return !replies_.empty(); });
    EXPECT_EQ(replies_.size(), 1u);
    return replies_.empty() ? Reply{false, "no reply", ""} : replies_.front();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Reply> replies_;
};

// The value after "name=" in the stand-in's answer.
std::string AnswerField(const std::string& body, const std::string& name) {
  const size_t start = body.find(name + "=");
  if (start == std::string::npos) return {};
  const size_t from = start + name.size() + 1;
  return body.substr(from, body.find(' ', from) - from);
}

// True when the process is gone or ends within `ms`.
bool ProcessEnds(DWORD pid, DWORD ms) {
  ScopedHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
  return !process || WaitForSingleObject(process.Get(), ms) == WAIT_OBJECT_0;
}

class ModelServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetEnvironmentVariableW(L"TAVRIN_STANDIN_MODE", nullptr);
    const std::wstring standin = EnvironmentText(L"TAVRIN_STANDIN_SERVER");
    ASSERT_FALSE(standin.empty()) << "run through run_with_fixture.sh";
    std::filesystem::create_directories(dir_.path() / "ai-runtime");
    std::filesystem::copy_file(standin, dir_.path() / "ai-runtime" / "llama-server.exe");
    WriteFileBytes(ModelFile(), std::string(kModelSize, 'm'));
  }
  void TearDown() override { SetEnvironmentVariableW(L"TAVRIN_STANDIN_MODE", nullptr); }

  std::filesystem::path ModelFile() const {
    return dir_.path() / "Local AI" / "Qwen3-4B-Q4_K_M.gguf";
  }
  // A short poll keeps the "never ready" case to about a second; the others
  // get ten seconds, room enough for a busy machine.
  std::unique_ptr<LocalAiService> MakeService(ModelSource source = {}, int readinessPasses = 100) {
    LocalAiSettings settings;
    settings.modelSource = std::move(source);
    if (settings.modelSource.sizeBytes == 0) settings.modelSource.sizeBytes = kModelSize;
    settings.readinessPasses = readinessPasses;
    settings.readinessIntervalMs = 100;
    return std::make_unique<LocalAiService>(dir_.path(), dir_.path() / "ai-runtime", settings);
  }
  static Reply Generate(LocalAiService& service, const std::string& body) {
    Replies replies;
    if (!StartGenerationOnceFree(service, body, [&] { return replies.Callback(); })) {
      return {false, "refused", ""};
    }
    return replies.Wait();
  }

  ScopedTempDir dir_;
};

TEST_F(ModelServerTest, StartsTheServerAndAnswersThroughIt) {
  auto service = MakeService();
  const std::string body = R"({"model":"tavrin-local","messages":[]})";
  const Reply reply = Generate(*service, body);
  ASSERT_TRUE(reply.success) << reply.status;
  EXPECT_EQ(reply.status, "ok");
  EXPECT_NE(reply.body.find("\"choices\""), std::string::npos);
  EXPECT_NE(reply.body.find("received " + std::to_string(body.size()) + " bytes"),
            std::string::npos);
  EXPECT_EQ(AnswerField(reply.body, "model"), "Qwen3-4B-Q4_K_M.gguf");
  EXPECT_EQ(AnswerField(reply.body, "threads"),
            std::to_string(ServerThreadCount(std::thread::hardware_concurrency())));
  const int port = std::stoi(AnswerField(reply.body, "port"));
  EXPECT_GE(port, 21000);
  EXPECT_LE(port, 42999);
  EXPECT_EQ(AnswerField(reply.body, "key").size(), 48u);

  LocalAiSnapshot snapshot = service->GetSnapshot();
  EXPECT_TRUE(snapshot.running);
  EXPECT_FALSE(snapshot.busy);

  // The server stays between requests: same process, same key.
  const Reply again = Generate(*service, body);
  ASSERT_TRUE(again.success) << again.status;
  EXPECT_EQ(AnswerField(again.body, "pid"), AnswerField(reply.body, "pid"));
  EXPECT_EQ(AnswerField(again.body, "key"), AnswerField(reply.body, "key"));
}

TEST_F(ModelServerTest, ServerFailuresReachTheReplyWithTheirCodes) {
  struct Case {
    const wchar_t* mode;
    const char* status;
    bool serverLeftRunning;
  };
  const Case cases[] = {
      {L"exit-at-start", "server-exited-1", false},
      {L"never-ready", "server-start-timeout", false},
      {L"http-500", "generation-http-500", true},
      {L"too-large", "generation-response-too-large", true},
  };
  for (const Case& c : cases) {
    SetEnvironmentVariableW(L"TAVRIN_STANDIN_MODE", c.mode);
    auto service = MakeService({}, std::wstring(c.mode) == L"never-ready" ? 6 : 100);
    const Reply reply = Generate(*service, "{}");
    EXPECT_FALSE(reply.success) << c.status;
    EXPECT_EQ(reply.status, c.status);
    // An answer other than 200 is not read: the stand-in's error body never
    // reaches the reply.
    if (std::wstring(c.mode) == L"http-500") {
      EXPECT_EQ(reply.body, "");
    }
    const LocalAiSnapshot snapshot = service->GetSnapshot();
    EXPECT_EQ(snapshot.running, c.serverLeftRunning) << c.status;
    EXPECT_FALSE(snapshot.busy) << c.status;
    EXPECT_EQ(snapshot.state, "ready") << "server failures leave the state alone";
  }
}

TEST_F(ModelServerTest, ACrashedServerIsReplacedWithANewPortAndKey) {
  SetEnvironmentVariableW(L"TAVRIN_STANDIN_MODE", L"crash-after-first");
  auto service = MakeService();
  const Reply first = Generate(*service, "{}");
  ASSERT_TRUE(first.success) << first.status;
  ASSERT_TRUE(ProcessEnds(std::stoul(AnswerField(first.body, "pid")), 5000));
  EXPECT_FALSE(service->GetSnapshot().running);

  const Reply second = Generate(*service, "{}");
  ASSERT_TRUE(second.success) << second.status;
  EXPECT_NE(AnswerField(second.body, "pid"), AnswerField(first.body, "pid"));
  EXPECT_NE(AnswerField(second.body, "key"), AnswerField(first.body, "key"));
}

TEST_F(ModelServerTest, EveryStopEndsTheServerProcess) {
  enum class Stop { kIdle, kRemove, kShutdown, kDestroy };
  for (const Stop stop : {Stop::kIdle, Stop::kRemove, Stop::kShutdown, Stop::kDestroy}) {
    WriteFileBytes(ModelFile(), std::string(kModelSize, 'm'));
    auto service = MakeService();
    const Reply reply = Generate(*service, "{}");
    ASSERT_TRUE(reply.success) << reply.status;
    const DWORD pid = std::stoul(AnswerField(reply.body, "pid"));
    ASSERT_FALSE(ProcessEnds(pid, 0));
    switch (stop) {
      case Stop::kIdle:
        service->StopRuntimeIfIdle();
        EXPECT_FALSE(service->GetSnapshot().running);
        break;
      case Stop::kRemove:
        EXPECT_TRUE(service->RemoveModel(nullptr));
        break;
      case Stop::kShutdown:
        service->Shutdown();
        break;
      case Stop::kDestroy:
        service.reset();
        break;
    }
    EXPECT_TRUE(ProcessEnds(pid, 0)) << static_cast<int>(stop);
  }
}

TEST_F(ModelServerTest, ShutdownEndsADownloadAndAChatInFlight) {
  SetEnvironmentVariableW(L"TAVRIN_STANDIN_MODE", L"slow");
  SetEnvironmentVariableW(L"TAVRIN_STANDIN_DELAY_MS", L"60000");
  // A slow download from the loopback fixture: 1 MiB at 16 KiB per 200 ms.
  ModelSource source;
  source.host = L"127.0.0.1";
  source.port = static_cast<std::uint16_t>(_wtoi(EnvironmentText(L"TAVRIN_FIXTURE_PORT").c_str()));
  source.secure = false;
  source.path = L"/model.gguf?chunk=16384&delay_ms=200";
  source.sizeBytes = _wtoi64(EnvironmentText(L"TAVRIN_FIXTURE_SIZE").c_str());
  WriteFileBytes(ModelFile(), std::string(source.sizeBytes, 'm'));
  auto service = MakeService(source);

  Replies replies;
  ASSERT_TRUE(service->StartGeneration("{}", replies.Callback()));
  // The bound only stops a hang: a busy machine may take seconds to start it.
  for (int i = 0; i < 6000 && !service->GetSnapshot().running; ++i) Sleep(10);
  ASSERT_TRUE(service->GetSnapshot().running);

  // While the chat runs: no second one, no removal, and the idle stop keeps
  // the server.
  bool secondCalled = false;
  EXPECT_FALSE(
      service->StartGeneration("{}", [&](bool, std::string, std::string) { secondCalled = true; }));
  std::string error;
  EXPECT_FALSE(service->RemoveModel(&error));
  EXPECT_EQ(error, "busy");
  service->StopRuntimeIfIdle();
  EXPECT_TRUE(service->GetSnapshot().running);
  EXPECT_TRUE(service->GetSnapshot().busy);

  // With the model file no longer complete, a download may start beside it.
  WriteFileBytes(ModelFile(), "shorter");
  Reports reports;
  ASSERT_TRUE(service->StartModelDownload(reports.Observer()));
  ASSERT_TRUE(reports.WaitFor([](const LocalAiSnapshot& s) { return s.receivedBytes > 0; }));
  Sleep(300);  // Lets the chat request reach the server.

  const auto start = std::chrono::steady_clock::now();
  service->Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(reports.WaitForWorkerEnd());
  EXPECT_EQ(reports.WaitForFinal().state, "cancelled");
  const Reply reply = replies.Wait();
  EXPECT_FALSE(reply.success);
  EXPECT_FALSE(service->GetSnapshot().running);
  EXPECT_FALSE(secondCalled);
  SetEnvironmentVariableW(L"TAVRIN_STANDIN_DELAY_MS", nullptr);
}

// The server is in its job from its first instruction, reads NUL as its
// standard input, and inherits no handle of this process.
TEST_F(ModelServerTest, TheServerStartsInItsJobWithNoHandleOfOursButNul) {
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  // A semaphore the server releases if it inherited it, and a standard input
  // of this process that is a pipe.
  const ScopedHandle semaphore(CreateSemaphoreW(&inheritable, 0, 1, nullptr));
  HANDLE pipe_read = nullptr;
  HANDLE pipe_write = nullptr;
  ASSERT_TRUE(CreatePipe(&pipe_read, &pipe_write, &inheritable, 0));
  const ScopedHandle input(pipe_read);
  const ScopedHandle input_writer(pipe_write);
  ASSERT_TRUE(semaphore);
  const HANDLE own_input = GetStdHandle(STD_INPUT_HANDLE);
  SetStdHandle(STD_INPUT_HANDLE, input.Get());
  SetEnvironmentVariableW(
      L"TAVRIN_STANDIN_RELEASE_HANDLE",
      std::to_wstring(reinterpret_cast<std::uintptr_t>(semaphore.Get())).c_str());

  auto service = MakeService();
  const Reply reply = Generate(*service, "{}");
  SetStdHandle(STD_INPUT_HANDLE, own_input);
  SetEnvironmentVariableW(L"TAVRIN_STANDIN_RELEASE_HANDLE", nullptr);

  ASSERT_TRUE(reply.success) << reply.status;
  EXPECT_EQ(AnswerField(reply.body, "injob"), "1");
  EXPECT_EQ(AnswerField(reply.body, "stdin"), "char");
  EXPECT_EQ(WaitForSingleObject(semaphore.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the server inherited a handle of this process";
}

// Nothing of the server runs before it is in its job: it is created
// suspended and resumed only once it is there.
TEST_F(ModelServerTest, TheServerRunsOnlyOnceItIsInItsJob) {
  const std::filesystem::path program = dir_.path() / "ai-runtime" / "llama-server.exe";
  bool suspended = false;
  bool in_job = false;
  ServerProcess server;
  DWORD error = 0;
  ASSERT_TRUE(StartServerProcess(
      program, BuildServerCommandLine(program.native(), 21000, "0123abcd", 2),
      ModelFile().parent_path(), server, error, [&](HANDLE process, HANDLE thread, HANDLE job) {
        suspended = SuspendThread(thread) == 1;  // once already: created suspended
        ResumeThread(thread);
        BOOL member = FALSE;
        in_job = job && IsProcessInJob(process, job, &member) && member;
      }));
  EXPECT_TRUE(suspended);
  EXPECT_TRUE(in_job);
  const DWORD pid = GetProcessId(server.process.Get());
  server.job.Reset();  // ends the server
  EXPECT_TRUE(ProcessEnds(pid, 5000));
}

// The stand-in's refusal of any other command line is what makes the
// successful starts above a check of the product's exact command line.
TEST_F(ModelServerTest, StandInRefusesAnyOtherCommandLine) {
  const std::filesystem::path program = dir_.path() / "ai-runtime" / "llama-server.exe";
  const std::wstring line = BuildServerCommandLine(program.native(), 21000, "0123abcd", 2);
  const std::pair<std::wstring, DWORD> cases[] = {
      {line + L" --verbose", 2},
      {line.substr(0, line.rfind(L" --log-disable")), 2},
      {line + L" --threads 4", 2},
  };
  for (const auto& [commandLine, exitCode] : cases) {
    std::wstring mutableLine = commandLine;
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), mutableLine.data(), nullptr, nullptr, FALSE,
                               CREATE_NO_WINDOW, nullptr, ModelFile().parent_path().c_str(),
                               &startup, &info));
    ScopedHandle process(info.hProcess);
    ScopedHandle thread(info.hThread);
    ASSERT_EQ(WaitForSingleObject(process.Get(), 10000), WAIT_OBJECT_0) << commandLine;
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    EXPECT_EQ(code, exitCode) << commandLine;
  }
}

}  // namespace
