#ifndef TAVRIN_LOCAL_AI_LOCAL_AI_TEST_SUPPORT_H_
#define TAVRIN_LOCAL_AI_LOCAL_AI_TEST_SUPPORT_H_

// Helpers shared by the local AI tests (header only: tests are one source
// file each).

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "local_ai/local_ai_service.h"
#include "local_ai/local_ai_snapshot.h"
#include "local_ai/random_hex.h"

namespace local_ai_test {

// A fresh folder below the test run's scratch folder (TAVRIN_TEST_TMP when
// the test wrapper gives one, else the temporary folder), removed afterwards.
class ScopedTempDir {
 public:
  ScopedTempDir() {
    wchar_t base[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableW(L"TAVRIN_TEST_TMP", base, MAX_PATH);
    std::filesystem::path root = length > 0 && length < MAX_PATH
                                     ? std::filesystem::path(base)
                                     : std::filesystem::temp_directory_path();
    path_ = root / ("tavrin-test-" + RandomHex(8));
    std::filesystem::create_directories(path_);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  ~ScopedTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes that the loopback download fixture serves; the fixture computes
// the same sequence in Python.
inline std::string FixtureContent(std::int64_t size) {
  std::string bytes(static_cast<size_t>(size), '\0');
  for (std::int64_t i = 0; i < size; ++i) {
    bytes[static_cast<size_t>(i)] = static_cast<char>((i * 131 + (i >> 9)) & 0xFF);
  }
  return bytes;
}

// Records a download's status reports.
class Reports {
 public:
  // The observer holds a token; the worker releases the observer only after
  // it has cleared its flag, so a released token means the worker is done.
  LocalAiStatusObserver Observer() {
    auto token = std::make_shared<int>(0);
    token_ = token;
    return [this, token](const LocalAiSnapshot& snapshot) {
      std::lock_guard lock(mutex_);
      snapshots_.push_back(snapshot);
      times_.push_back(std::chrono::steady_clock::now());
      changed_.notify_all();
    };
  }
  // The last report once a final one arrived, waiting at most 20 seconds.
  LocalAiSnapshot WaitForFinal() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [this] {
      return !snapshots_.empty() && snapshots_.back().state != "downloading" &&
             snapshots_.back().state != "verifying";
    });
    return snapshots_.empty() ? LocalAiSnapshot{} : snapshots_.back();
  }
  // Waits (at most 20 seconds) for a report that satisfies `done`.
  template <typename Predicate>
  bool WaitFor(Predicate done) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] {
      for (const LocalAiSnapshot& snapshot : snapshots_) {
        if (done(snapshot)) return true;
      }
      return false;
    });
  }
  std::vector<LocalAiSnapshot> Snapshots() {
    std::lock_guard lock(mutex_);
    return snapshots_;
  }
  std::vector<std::chrono::steady_clock::time_point> Times() {
    std::lock_guard lock(mutex_);
    return times_;
  }
  // True once the worker has ended (waits at most 20 seconds).
  bool WaitForWorkerEnd() {
    for (int i = 0; i < 4000 && !token_.expired(); ++i) Sleep(5);
    return token_.expired();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<LocalAiSnapshot> snapshots_;
  std::vector<std::chrono::steady_clock::time_point> times_;
  std::weak_ptr<int> token_;
};

// Starts a generation as soon as the service takes one: right after a reply
// the previous worker may still be returning, and until it has, the service
// refuses. False when it still refuses after ten seconds.
template <typename MakeCallback>
bool StartGenerationOnceFree(LocalAiService& service, const std::string& body,
                             MakeCallback make_callback) {
  for (int attempt = 0; attempt < 2000; ++attempt) {
    if (service.StartGeneration(body, make_callback())) return true;
    Sleep(5);
  }
  return false;
}

inline std::wstring EnvironmentText(const wchar_t* name) {
  wchar_t value[1024] = {};
  DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

}  // namespace local_ai_test

#endif  // TAVRIN_LOCAL_AI_LOCAL_AI_TEST_SUPPORT_H_
