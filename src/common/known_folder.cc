#include "common/known_folder.h"

#include <shlobj.h>

#include <memory>

namespace {

struct CoTaskMemDeleter {
  void operator()(wchar_t* memory) const { CoTaskMemFree(memory); }
};

}  // namespace

std::optional<std::filesystem::path> GetKnownFolder(REFKNOWNFOLDERID id) {
  wchar_t* raw = nullptr;
  const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &raw);
  // The shell may hand out a buffer even when it fails; it is freed either way.
  const std::unique_ptr<wchar_t, CoTaskMemDeleter> path(raw);
  if (FAILED(result) || !path) return std::nullopt;
  return std::filesystem::path(path.get());
}
