#ifndef TAVRIN_COMMON_TEST_FOLDER_H_
#define TAVRIN_COMMON_TEST_FOLDER_H_

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

// For tests: a fresh folder in the temporary folder, named for this process
// and |name|, removed afterwards, with helpers to write and read files.
class TestFolder {
 public:
  explicit TestFolder(const std::wstring& name)
      : path_(std::filesystem::temp_directory_path() /
              (L"tavrin-" + name + L"-" + std::to_wstring(GetCurrentProcessId()))) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    std::filesystem::create_directories(path_);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }

  static void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The file's bytes; empty when it cannot be read.
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

#endif  // TAVRIN_COMMON_TEST_FOLDER_H_
