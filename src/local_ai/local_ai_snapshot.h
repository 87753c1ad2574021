#ifndef TAVRIN_LOCAL_AI_LOCAL_AI_SNAPSHOT_H_
#define TAVRIN_LOCAL_AI_LOCAL_AI_SNAPSHOT_H_

#include <cstdint>
#include <functional>
#include <string>

// The local assistant's status as the interface shows it, taken at one
// moment under the service's lock.
struct LocalAiSnapshot {
  std::string state;
  std::string modelName;
  std::string modelPath;
  std::string error;
  std::int64_t receivedBytes = 0;
  std::int64_t totalBytes = 0;
  double bytesPerSecond = 0;
  bool installed = false;
  bool runtimeAvailable = false;
  bool running = false;
  bool busy = false;
};

// Receives every status report of a download, on the download worker.
using LocalAiStatusObserver = std::function<void(const LocalAiSnapshot&)>;

// Receives the outcome of one generation once, on the generation worker:
// success, "ok" or an error code, and the model server's answer body.
using LocalAiReplyCallback =
    std::function<void(bool success, std::string status, std::string body)>;

#endif  // TAVRIN_LOCAL_AI_LOCAL_AI_SNAPSHOT_H_
