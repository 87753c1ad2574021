/*
 * Reads what another program drops through OLE into a DragContents: the shell's URL text, the
 * Unicode text and the dropped file paths, each as a UTF-8 string. Every read asks the data object
 * for global memory and keeps the medium and its lock in small guards, so that release and unlock
 * happen on every return path. A format that is absent, or that is not offered as global memory,
 * gives an empty result.
 */
#include "src/engine/dropped_data.h"

#include <shellapi.h>

#include <string>

#include "include/internal/cef_string.h"

namespace engine {

namespace {

// A storage medium that OLE handed over, released with it.
class StorageMedium {
 public:
  StorageMedium() = default;
  StorageMedium(const StorageMedium&) = delete;
  StorageMedium& operator=(const StorageMedium&) = delete;
  ~StorageMedium() {
    // A zeroed medium has tymed TYMED_NULL, so a failed GetData leaves nothing to release.
    if (medium_.tymed != TYMED_NULL) ReleaseStgMedium(&medium_);
  }
  STGMEDIUM* out() { return &medium_; }
  // A medium of any other storage type counts as absent.
  HGLOBAL global() const { return medium_.tymed == TYMED_HGLOBAL ? medium_.hGlobal : nullptr; }

 private:
  STGMEDIUM medium_{};
};

// The locked bytes of a global memory block, unlocked with it.
class LockedGlobal {
 public:
  // A null block is never locked; data() is then null and size() is 0.
  explicit LockedGlobal(HGLOBAL global) : global_(global), data_(global ? ::GlobalLock(global) : nullptr) {}
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;
  ~LockedGlobal() {
    if (data_) GlobalUnlock(global_);
  }
  const void* data() const { return data_; }
  // The block can be larger than what was written into it, so readers still stop at a null.
  size_t size() const { return data_ ? GlobalSize(global_) : 0; }

 private:
  HGLOBAL global_;
  void* data_;
};

bool GetGlobal(IDataObject* data, CLIPFORMAT format, StorageMedium& medium) {
  FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  // GetData can succeed with a different medium; global() is then null and the read fails, while
  // the guard still releases that medium.
  return SUCCEEDED(data->GetData(&wanted, medium.out())) && medium.global();
}

// The text of |format| (UTF-16, ending at its first null or its end).
std::string UnicodeText(IDataObject* data, CLIPFORMAT format) {
  StorageMedium medium;
  if (!GetGlobal(data, format, medium)) return std::string();
  LockedGlobal lock(medium.global());
  const auto* text = static_cast<const wchar_t*>(lock.data());
  if (!text) return std::string();
  // A 10-byte block holding "ab" and a null gives a capacity of 5 and a length of 2. Text without
  // a null stops at the block's end.
  const size_t capacity = lock.size() / sizeof(wchar_t);
  size_t length = 0;
  while (length < capacity && text[length]) ++length;
  return CefString(std::wstring(text, length)).ToString();
}

std::vector<std::string> FilePaths(IDataObject* data) {
  std::vector<std::string> paths;
  StorageMedium medium;
  if (!GetGlobal(data, CF_HDROP, medium)) return paths;
  HDROP drop = static_cast<HDROP>(medium.global());
  // Index 0xFFFFFFFF asks for the number of dropped files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The first call gives the name's length without its null. The string's own terminating slot
    // takes the null the second call writes, which is why size() + 1 is passed.
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
    if (path.empty()) continue;
    DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
    paths.push_back(CefString(path).ToString());
  }
  return paths;
}

}  // namespace

DragContents ReadDroppedData(IDataObject* data) {
  DragContents contents;
  // Registered once per process, on the first drop.
  static const CLIPFORMAT url_format =
      static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"UniformResourceLocatorW"));
  // Each format is read on its own, so one drop can fill several fields.
  contents.link_url = UnicodeText(data, url_format);
  contents.fragment_text = UnicodeText(data, CF_UNICODETEXT);
  contents.file_paths = FilePaths(data);
  return contents;
}

}  // namespace engine
