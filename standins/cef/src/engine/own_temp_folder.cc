/*
 * Makes a uniquely named folder under CEF's temporary path, returning an empty path when the path
 * lookup or the creation fails.
 */
#include "src/engine/own_temp_folder.h"

#include <windows.h>

#include <atomic>

#include "include/cef_path_util.h"

namespace engine {

std::filesystem::path MakeOwnTempFolder(const std::wstring& name) {
  CefString temp;
  if (!CefGetPath(PK_DIR_TEMP, temp)) return {};
  // A process-wide atomic counter gives calls on different threads different numbers, starting at
  // 1.
  static std::atomic<int> made = 0;
  const std::filesystem::path folder =
      std::filesystem::path(temp.ToWString()) /
      (name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++made));
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return {};
  return folder;
}

}  // namespace engine
