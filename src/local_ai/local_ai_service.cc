#include "local_ai/local_ai_service.h"

#include <utility>

#include "common/string_util.h"
#include "local_ai/file_status.h"
#include "local_ai/hardware_measurement.h"

namespace {

constexpr char kModelDisplayName[] = "Qwen3 4B Q4_K_M";

}  // namespace

LocalAiService::LocalAiService(std::filesystem::path root, std::filesystem::path runtime,
                               LocalAiSettings serviceSettings)
    : settings(std::move(serviceSettings)),
      rootDir(std::move(root)),
      runtimeDir(std::move(runtime)),
      modelsDir(rootDir / L"Local AI"),
      modelPath(modelsDir / L"Qwen3-4B-Q4_K_M.gguf"),
      partPath(modelsDir / L"Qwen3-4B-Q4_K_M.gguf.part") {
  state = ModelFileComplete() ? "ready" : "not-installed";
  receivedBytes = IsRegularFile(partPath) ? RegularFileSize(partPath) : 0;
}

LocalAiService::~LocalAiService() { Shutdown(); }

bool LocalAiService::ModelFileComplete() const {
  return RegularFileSize(modelPath) == settings.modelSource.sizeBytes;
}

bool LocalAiService::StartModelDownload(LocalAiStatusObserver observer) {
  std::lock_guard lock(stateMutex);
  if (shuttingDown || downloading || state == "downloading" || state == "verifying") return false;
  if (ModelFileComplete()) {
    state = "ready";
    return false;
  }
  // The last worker has cleared its flag: it takes no lock any more and is
  // only returning.
  if (downloadThread.joinable()) downloadThread.join();
  cancelRequested = false;
  ResetEvent(downloadStop.Get());
  downloading = true;
  error.clear();
  state = "downloading";
  downloadThread = std::thread([this, observer = std::move(observer)]() mutable {
    RunModelDownload(observer);
    // The flag clears last, once the observer has gone.
    observer = nullptr;
    downloading = false;
  });
  return true;
}

void LocalAiService::CancelModelDownload() {
  cancelRequested = true;
  SetEvent(downloadStop.Get());
}

bool LocalAiService::RemoveModel(std::string* errorOut) {
  std::lock_guard lock(stateMutex);
  // The downloading flag outlives the worker's last status change, so a
  // worker that is still finishing counts as busy too.
  if (downloading || state == "downloading" || state == "verifying" || busy) {
    if (errorOut) *errorOut = "busy";
    return false;
  }
  StopRuntimeLocked();
  const bool modelGone = DeleteFileIfPresent(modelPath);
  const bool partGone = DeleteFileIfPresent(partPath);
  if (!modelGone || !partGone) {
    if (errorOut) *errorOut = "remove-failed";
    return false;
  }
  state = "not-installed";
  error.clear();
  receivedBytes = 0;
  bytesPerSecond = 0;
  return true;
}

LocalAiSnapshot LocalAiService::GetSnapshot() {
  std::lock_guard lock(stateMutex);
  LocalAiSnapshot snapshot;
  snapshot.state = state;
  snapshot.modelName = kModelDisplayName;
  snapshot.modelPath = WideToUtf8(modelPath.native());
  snapshot.error = error;
  snapshot.receivedBytes = receivedBytes;
  snapshot.totalBytes = settings.modelSource.sizeBytes;
  snapshot.bytesPerSecond = bytesPerSecond;
  snapshot.installed = ModelFileComplete();
  snapshot.runtimeAvailable = IsRegularFile(runtimeDir / L"llama-server.exe");
  snapshot.running = ServerAliveLocked();
  snapshot.busy = busy;
  return snapshot;
}

HardwareProfile LocalAiService::InspectHardware() const {
  HardwareProfile profile =
      settings.measureHardware ? settings.measureHardware() : MeasureHardware(modelsDir, rootDir);
  GradeHardware(profile);
  return profile;
}

void LocalAiService::Shutdown() {
  if (shuttingDown.exchange(true)) return;
  // A download waiting for a silent server ends at once, not at its
  // time-out: the closing browser is not held up.
  CancelModelDownload();
  // The server goes first: a chat in flight then fails at once instead of
  // holding the join (and the closing browser) for its full time-out.
  StopRuntime();
  if (downloadThread.joinable()) downloadThread.join();
  if (generationThread.joinable()) generationThread.join();
  StopRuntime();
}

void LocalAiService::SetStatus(std::string newState, std::string newError) {
  std::lock_guard lock(stateMutex);
  state = std::move(newState);
  error = std::move(newError);
}

void LocalAiService::NotifyObserver(const LocalAiStatusObserver& observer) {
  if (observer) observer(GetSnapshot());
}
