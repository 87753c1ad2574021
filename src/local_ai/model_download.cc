// The download worker: fetches the model into the partial file, resuming
// where an earlier attempt stopped, then verifies it and moves it into place.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <system_error>
#include <utility>

#include "local_ai/file_sha256.h"
#include "local_ai/file_status.h"
#include "local_ai/local_ai_service.h"
#include "local_ai/model_request.h"
#include "local_ai/part_file.h"

namespace {

constexpr auto kReportInterval = std::chrono::milliseconds(250);
// For name resolution, connection, sending and receiving each.
constexpr int kTimeoutMs = 30'000;

}  // namespace

void LocalAiService::FailDownload(const LocalAiStatusObserver& observer, std::string code) {
  SetStatus("error", std::move(code));
  NotifyObserver(observer);
}

void LocalAiService::RunModelDownload(const LocalAiStatusObserver& observer) {
  const ModelSource& source = settings.modelSource;

  std::error_code ec;
  std::filesystem::create_directories(modelsDir, ec);
  if (ec) return FailDownload(observer, "model-directory-failed");

  std::int64_t offset = 0;
  if (IsRegularFile(partPath)) {
    offset = RegularFileSize(partPath);
    if (offset < 0 || offset > source.sizeBytes) {
      DeleteFileIfPresent(partPath);
      offset = 0;
    }
  }

  // A partial file that already holds every byte needs no request: a server
  // would answer its open range with 416.
  std::unique_ptr<ModelRequest> request;
  PartFileWriter part;
  if (offset < source.sizeBytes) {
    // At most two requests: a 206 that does not start at the offset would
    // splice wrong bytes into the file, so the download starts over once,
    // from byte 0.
    for (int attempt = 0; attempt < 2; ++attempt) {
      request = std::make_unique<ModelRequest>(downloadStop.Get());
      if (!request->Open(source, offset, kTimeoutMs)) {
        return FailDownload(observer, "download-start-failed");
      }
      switch (request->Send()) {
        case RequestStep::kDone:
          break;
        case RequestStep::kStopped:
          return EndCancelled(observer);
        case RequestStep::kFailed:
          return FailDownload(observer, "download-connection-failed");
      }
      const DWORD status = request->Status();
      if (status != 200 && status != 206) {
        return FailDownload(observer, "download-http-" + std::to_string(status));
      }
      if (offset == 0) break;
      if (status != 206) {
        offset = 0;
        break;
      }
      if (request->RangeStart() == offset) break;
      offset = 0;
    }
    if (!part.Open(partPath, offset > 0)) return FailDownload(observer, "model-file-open-failed");
  }

  {
    std::lock_guard lock(stateMutex);
    receivedBytes = offset;
  }
  NotifyObserver(observer);
  const auto start = std::chrono::steady_clock::now();
  auto lastReport = start;
  std::int64_t total = offset;

  // A stop (a cancel or shutdown) ends a read that waits for the network at
  // once; the flag then ends the download as cancelled.
  while (request && !cancelRequested) {
    const char* data = nullptr;
    DWORD read = 0;
    const RequestStep step = request->Read(&data, &read);
    if (step == RequestStep::kStopped) break;
    if (step == RequestStep::kFailed) return FailDownload(observer, "download-read-failed");
    if (read == 0) break;  // the response has ended
    if (total + read > source.sizeBytes) return FailDownload(observer, "download-size-invalid");
    if (!part.Write(data, read)) return FailDownload(observer, "model-write-failed");
    total += read;

    const auto now = std::chrono::steady_clock::now();
    if (now - lastReport >= kReportInterval) {
      const double seconds = std::chrono::duration<double>(now - start).count();
      {
        std::lock_guard lock(stateMutex);
        receivedBytes = total;
        bytesPerSecond = static_cast<double>(total - offset) / std::max(seconds, 0.001);
      }
      NotifyObserver(observer);
      lastReport = now;
    }
  }
  // Data that may not have reached the disk is kept for the next attempt,
  // not hashed and thrown away.
  if (!part.Close(settings.closePartFile)) return FailDownload(observer, "model-write-failed");
  request.reset();

  if (cancelRequested) return EndCancelled(observer);
  if (total != source.sizeBytes) return FailDownload(observer, "download-incomplete");
  VerifyAndActivate(observer);
}

void LocalAiService::EndCancelled(const LocalAiStatusObserver& observer) {
  SetStatus("cancelled", "");
  NotifyObserver(observer);
}

void LocalAiService::VerifyAndActivate(const LocalAiStatusObserver& observer) {
  SetStatus("verifying", "");
  NotifyObserver(observer);
  if (!VerifyFileSha256(partPath.native(), settings.modelSource.sha256)) {
    DeleteFileIfPresent(partPath);
    return FailDownload(observer, "model-hash-invalid");
  }
  DeleteFileIfPresent(modelPath);
  if (!MoveFileExW(partPath.c_str(), modelPath.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    return FailDownload(observer, "model-activate-failed");
  }
  {
    std::lock_guard lock(stateMutex);
    receivedBytes = settings.modelSource.sizeBytes;
    bytesPerSecond = 0;
  }
  SetStatus("ready", "");
  NotifyObserver(observer);
}
