#ifndef TAVRIN_LOCAL_AI_LOCAL_AI_SERVICE_H_
#define TAVRIN_LOCAL_AI_LOCAL_AI_SERVICE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "common/scoped_handle.h"
#include "local_ai/hardware_profile.h"
#include "local_ai/local_ai_settings.h"
#include "local_ai/local_ai_snapshot.h"
#include "local_ai/loopback_http.h"

// The largest chat request that the service sends to the model server.
inline constexpr size_t kMaxChatRequestBytes = 131'072;

// The longest a generation takes, from its start to its reply, with the
// product's settings. Starting the server, each pass of the readiness poll
// can wait for a /health answer until its time-out, then pauses. The
// exchange on loopback needs no name resolution and sends its request at
// once; it can wait to connect, and then for the reply until its time-out.
inline constexpr int64_t kLongestServerStartMs =
    int64_t{kReadinessPasses} * (kReadinessIntervalMs + kHealthTimeoutMs);
inline constexpr int64_t kLongestChatExchangeMs = kChatConnectTimeoutMs + kChatReceiveTimeoutMs;
inline constexpr int64_t kLongestGenerationMs = kLongestServerStartMs + kLongestChatExchangeMs;

// The local assistant's model file, its download and the local model server.
//
// Every public operation runs on the UI thread. The service runs at most two
// threads of its own, the download worker and the generation worker; they
// share the fields marked "locked" with the UI thread under `stateMutex`, and
// the four flags are atomic.
class LocalAiService {
 public:
  LocalAiService(std::filesystem::path rootDir, std::filesystem::path runtimeDir,
                 LocalAiSettings settings = {});
  LocalAiService(const LocalAiService&) = delete;
  LocalAiService& operator=(const LocalAiService&) = delete;
  ~LocalAiService();

  // True when a download worker was started. The observer is called on the
  // worker for each report; when refused it is dropped uncalled.
  bool StartModelDownload(LocalAiStatusObserver observer);
  // Asks a running download to stop; returns at once.
  void CancelModelDownload();
  // Stops the model server and deletes the model and partial files. On
  // failure `error` (when given) gets "busy" or "remove-failed".
  bool RemoveModel(std::string* error);
  LocalAiSnapshot GetSnapshot();
  HardwareProfile InspectHardware() const;

  // True when the request (1 to kMaxChatRequestBytes bytes) was accepted; the callback is then
  // called exactly once on the generation worker, else dropped uncalled.
  bool StartGeneration(std::string body, LocalAiReplyCallback callback);
  // Stops the model server unless a generation is in progress.
  void StopRuntimeIfIdle();
  // Stops the server, cancels the download and joins both workers. Only the
  // first call does anything.
  void Shutdown();

 private:
  void SetStatus(std::string state, std::string error);
  void NotifyObserver(const LocalAiStatusObserver& observer);
  void FailDownload(const LocalAiStatusObserver& observer, std::string code);
  void EndCancelled(const LocalAiStatusObserver& observer);
  void RunModelDownload(const LocalAiStatusObserver& observer);
  void VerifyAndActivate(const LocalAiStatusObserver& observer);

  void RunGeneration(std::string body, LocalAiReplyCallback callback);
  bool LaunchRuntime(std::string& error);
  bool ServerAliveLocked();
  void StopRuntime();
  void StopRuntimeLocked();
  bool ModelFileComplete() const;

  const LocalAiSettings settings;
  const std::filesystem::path rootDir;
  const std::filesystem::path runtimeDir;
  const std::filesystem::path modelsDir;
  const std::filesystem::path modelPath;
  const std::filesystem::path partPath;

  std::mutex stateMutex;
  std::thread downloadThread;
  std::thread generationThread;
  std::atomic<bool> cancelRequested{false};
  // Set with cancelRequested (manual reset): ends a wait of the download
  // for the network at once.
  const ScopedHandle downloadStop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::atomic<bool> downloading{false};
  std::atomic<bool> generating{false};
  std::atomic<bool> shuttingDown{false};

  // Locked.
  std::string state;
  std::string error;
  std::int64_t receivedBytes = 0;
  double bytesPerSecond = 0;
  ScopedHandle serverProcess;
  ScopedHandle serverJob;
  std::uint16_t serverPort = 0;
  std::string apiKey;
  bool busy = false;
};

#endif  // TAVRIN_LOCAL_AI_LOCAL_AI_SERVICE_H_
