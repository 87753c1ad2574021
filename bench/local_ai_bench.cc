// Measures the local AI service's model download and its SHA-256
// verification, for comparison with curl and sha256sum on the same data.
//
//   local_ai_bench download PORT SIZE SHA256 WORK_DIR
//       downloads from http://127.0.0.1:PORT/ into WORK_DIR\Local AI and
//       prints the seconds from the start to the end of the transfer (the
//       "verifying" report), or "-" when the download ended before it, then
//       the state the download ended in
//   local_ai_bench sha256 FILE SHA256
//       prints the seconds VerifyFileSha256 takes and whether it matched

#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "local_ai/file_sha256.h"
#include "local_ai/local_ai_service.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

int BenchDownload(const std::vector<std::wstring>& args) {
  LocalAiSettings settings;
  settings.modelSource.host = L"127.0.0.1";
  settings.modelSource.port = static_cast<std::uint16_t>(std::stoul(args[2]));
  settings.modelSource.secure = false;
  settings.modelSource.path = L"/model.gguf";
  settings.modelSource.sizeBytes = std::stoll(args[3]);
  settings.modelSource.sha256.assign(args[4].begin(), args[4].end());
  LocalAiService service(args[5], std::wstring(args[5]) + L"\\ai-runtime", settings);

  std::mutex mutex;
  std::condition_variable finished;
  std::optional<Clock::time_point> transferEnd;
  std::string finalState;
  const Clock::time_point start = Clock::now();
  if (!service.StartModelDownload([&](const LocalAiSnapshot& snapshot) {
        std::lock_guard lock(mutex);
        if (snapshot.state == "verifying") transferEnd = Clock::now();
        if (snapshot.state != "downloading" && snapshot.state != "verifying") {
          finalState = snapshot.state + " " + snapshot.error;
          finished.notify_all();
        }
      })) {
    std::puts("refused");
    return 1;
  }
  std::unique_lock lock(mutex);
  finished.wait_for(lock, std::chrono::minutes(10), [&] { return !finalState.empty(); });
  if (transferEnd) {
    std::printf("%.3f %s\n", Seconds(start, *transferEnd), finalState.c_str());
  } else {
    std::printf("- %s\n", finalState.c_str());
  }
  return finalState.starts_with("ready") ? 0 : 1;
}

int BenchSha256(const std::vector<std::wstring>& args) {
  const std::string expected(args[3].begin(), args[3].end());
  const Clock::time_point start = Clock::now();
  const bool matched = VerifyFileSha256(args[2], expected);
  std::printf("%.3f %s\n", Seconds(start, Clock::now()), matched ? "match" : "mismatch");
  return matched ? 0 : 1;
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> args(argv, argv + count);
  LocalFree(argv);
  if (args.size() == 6 && args[1] == L"download") return BenchDownload(args);
  if (args.size() == 4 && args[1] == L"sha256") return BenchSha256(args);
  std::fputs(
      "usage: local_ai_bench download PORT SIZE SHA256 WORK_DIR\n"
      "       local_ai_bench sha256 FILE SHA256\n",
      stderr);
  return 2;
}
