#ifndef TAVRIN_SERVICES_LOCKED_INSTALLER_H_
#define TAVRIN_SERVICES_LOCKED_INSTALLER_H_

#include <windows.h>

#include <string>
#include <string_view>

#include "common/scoped_handle.h"

// SHA-256 of |file| read from its start in 64 KiB pieces, compared with
// |expected| (64 hexadecimal digits in either case).
bool VerifyInstallerSha256(HANDLE file, std::string_view expected);

// A downloaded installer held open from before its verification until it
// has been started: no other process may write, rename or delete it
// meanwhile, so what starts is what was verified.
class LockedInstaller {
 public:
  // Opens |path| for reading and renaming, shared for reading only; check
  // IsOpen.
  explicit LockedInstaller(const std::wstring& path);

  bool IsOpen() const { return file_.IsValid(); }
  bool VerifySha256(std::string_view expected) const;
  // Renames the file to |target|, replacing a file of that name; it stays
  // open and locked.
  bool MoveTo(const std::wstring& target);
  void Close() { file_.Close(); }

 private:
  ScopedHandle file_;
};

#endif  // TAVRIN_SERVICES_LOCKED_INSTALLER_H_
