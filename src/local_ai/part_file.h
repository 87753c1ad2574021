#ifndef TAVRIN_LOCAL_AI_PART_FILE_H_
#define TAVRIN_LOCAL_AI_PART_FILE_H_

#include <windows.h>

#include <filesystem>

#include "common/scoped_handle.h"

// The partial model file as the download writes it. Other openers may read
// and write it meanwhile.
class PartFileWriter {
 public:
  // Opens for appending, or empties the file first when `append` is false.
  bool Open(const std::filesystem::path& path, bool append);
  bool Write(const void* data, DWORD size);
  // Closes the file with |close|. False when closing reports a failure: the
  // written data is then not known to be on disk.
  bool Close(BOOL(WINAPI* close)(HANDLE file));

 private:
  ScopedHandle file_;
};

#endif  // TAVRIN_LOCAL_AI_PART_FILE_H_
