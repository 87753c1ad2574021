/*
 * Wraps the partial download file so that it can be reopened to resume after existing bytes or to
 * restart empty, written in full chunks, and closed through a caller-chosen close function.
 */
#include "local_ai/part_file.h"

bool PartFileWriter::Open(const std::filesystem::path& path, bool append) {
  file_.Reset(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_) return false;
  // OPEN_ALWAYS keeps existing bytes, so the pointer is moved to the end so that new data follows
  // them; if the move fails, the handle is dropped and Open reports failure.
  if (append && !SetFilePointerEx(file_.Get(), LARGE_INTEGER{}, nullptr, FILE_END)) {
    file_.Reset();
    return false;
  }
  return true;
}

bool PartFileWriter::Write(const void* data, DWORD size) {
  DWORD written = 0;
  return file_ && WriteFile(file_.Get(), data, size, &written, nullptr) && written == size;
}

bool PartFileWriter::Close(BOOL(WINAPI* close)(HANDLE file)) {
  // Releasing first means the handle is closed once, by `close`. A writer that was never opened,
  // or that failed to open, reports success here.
  const HANDLE file = file_.Release();
  return !file || close(file);
}
