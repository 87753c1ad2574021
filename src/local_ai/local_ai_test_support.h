#ifndef TAVRIN_LOCAL_AI_LOCAL_AI_TEST_SUPPORT_H_
#define TAVRIN_LOCAL_AI_LOCAL_AI_TEST_SUPPORT_H_

// Helpers shared by the local AI tests (header only: tests are one source
// file each).

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "local_ai/random_hex.h"

namespace local_ai_test {

// A fresh folder below the test run's scratch folder (TAVRIN_TEST_TMP when
// the test wrapper gives one, else the temporary folder), removed afterwards.
class ScopedTempDir {
 public:
  ScopedTempDir() {
    wchar_t base[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableW(L"TAVRIN_TEST_TMP", base, MAX_PATH);
    std::filesystem::path root =
        length > 0 && length < MAX_PATH ? std::filesystem::path(base)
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

inline std::wstring EnvironmentText(const wchar_t* name) {
  wchar_t value[1024] = {};
  DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

}  // namespace local_ai_test

#endif  // TAVRIN_LOCAL_AI_LOCAL_AI_TEST_SUPPORT_H_
