// The generation worker and the local model server's life: started on
// demand, kept between requests, stopped on request, removal and shutdown.

#include <windows.h>

#include <thread>
#include <utility>

#include "local_ai/file_status.h"
#include "local_ai/local_ai_service.h"
#include "local_ai/loopback_http.h"
#include "local_ai/random_hex.h"
#include "local_ai/server_command_line.h"
#include "local_ai/server_process.h"

namespace {

constexpr DWORD kStopWaitMs = 3'000;

}  // namespace

bool LocalAiService::StartGeneration(std::string body, LocalAiReplyCallback callback) {
  std::lock_guard lock(stateMutex);
  if (shuttingDown || busy || generating || state != "ready" || body.empty() ||
      body.size() > kMaxChatRequestBytes) {
    return false;
  }
  // The last worker has cleared its flag: it takes no lock any more and is
  // only returning.
  if (generationThread.joinable()) generationThread.join();
  busy = true;
  generating = true;
  generationThread =
      std::thread(&LocalAiService::RunGeneration, this, std::move(body), std::move(callback));
  return true;
}

void LocalAiService::RunGeneration(std::string body, LocalAiReplyCallback callback) {
  std::string status;
  std::string answer;
  bool ready = false;
  {
    std::lock_guard lock(stateMutex);
    ready = ServerAliveLocked();
    // A server that has exited leaves its handles and port behind.
    if (!ready) StopRuntimeLocked();
  }
  if (!ready) ready = LaunchRuntime(status);

  bool success = false;
  if (ready) {
    std::uint16_t port = 0;
    std::string key;
    {
      std::lock_guard lock(stateMutex);
      port = serverPort;
      key = apiKey;
    }
    if (port == 0 || key.empty()) {
      // Stopped since it was ready (the browser is closing): never send the
      // question to whatever else listens on a default port.
      status = "generation-connection-failed";
    } else {
      success = PostChatCompletion(port, key, body, answer, status);
    }
  }
  {
    std::lock_guard lock(stateMutex);
    busy = false;
  }
  if (callback) callback(success, success ? "ok" : std::move(status), std::move(answer));
  callback = nullptr;
  generating = false;
}

bool LocalAiService::LaunchRuntime(std::string& errorOut) {
  const std::filesystem::path program = runtimeDir / L"llama-server.exe";
  if (!IsRegularFile(program) || !IsRegularFile(modelPath)) {
    errorOut = "runtime-or-model-missing";
    return false;
  }
  const std::string key = RandomHex(24);
  if (key.empty()) {
    errorOut = "api-key-failed";
    return false;
  }
  unsigned char portBytes[2] = {};
  if (!RandomBytes(portBytes, sizeof(portBytes))) {
    errorOut = "port-selection-failed";
    return false;
  }
  const std::uint16_t port = PortFromRandomBytes(portBytes[0], portBytes[1]);
  const unsigned threads = ServerThreadCount(std::thread::hardware_concurrency());

  ServerProcess server;
  DWORD startError = 0;
  if (!StartServerProcess(program, BuildServerCommandLine(program.native(), port, key, threads),
                          modelsDir, server, startError)) {
    errorOut = "server-start-failed-" + std::to_string(startError);
    return false;
  }
  // The poll keeps its own handle: shutdown may stop the server, and close
  // the stored handle, while the poll still runs.
  HANDLE duplicate = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), server.process.Get(), GetCurrentProcess(), &duplicate,
                       SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 0)) {
    errorOut = "server-start-failed-" + std::to_string(GetLastError());
    if (!server.job) TerminateProcess(server.process.Get(), 0);
    return false;  // Closing the job ends the process.
  }
  const ScopedHandle process(duplicate);
  {
    std::lock_guard lock(stateMutex);
    serverProcess = std::move(server.process);
    serverJob = std::move(server.job);
    serverPort = port;
    apiKey = key;
  }

  errorOut = "server-start-timeout";
  for (int pass = 0; pass < settings.readinessPasses; ++pass) {
    if (shuttingDown) break;
    if (WaitForSingleObject(process.Get(), 0) != WAIT_TIMEOUT) {
      DWORD exitCode = 0;
      if (!GetExitCodeProcess(process.Get(), &exitCode)) exitCode = 0;
      errorOut = "server-exited-" + std::to_string(exitCode);
      break;
    }
    if (HttpGetAuthorized(port, key, L"/health", kHealthTimeoutMs)) return true;
    Sleep(settings.readinessIntervalMs);
  }
  StopRuntime();
  return false;
}

bool LocalAiService::ServerAliveLocked() {
  return serverProcess && WaitForSingleObject(serverProcess.Get(), 0) == WAIT_TIMEOUT;
}

void LocalAiService::StopRuntime() {
  std::lock_guard lock(stateMutex);
  StopRuntimeLocked();
}

void LocalAiService::StopRuntimeLocked() {
  if (serverJob) {
    serverJob.Reset();  // Kill-on-close ends every process in the job.
  } else if (ServerAliveLocked()) {
    TerminateProcess(serverProcess.Get(), 0);
  }
  if (serverProcess) {
    WaitForSingleObject(serverProcess.Get(), kStopWaitMs);
    serverProcess.Reset();
  }
  serverPort = 0;
  apiKey.clear();
}

void LocalAiService::StopRuntimeIfIdle() {
  std::lock_guard lock(stateMutex);
  if (!busy) StopRuntimeLocked();
}
