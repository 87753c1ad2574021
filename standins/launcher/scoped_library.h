#ifndef TAVRIN_STANDINS_LAUNCHER_SCOPED_LIBRARY_H_
#define TAVRIN_STANDINS_LAUNCHER_SCOPED_LIBRARY_H_

#include <windows.h>

// Owns a loaded module and frees it when it goes out of scope.
class ScopedLibrary {
 public:
  explicit ScopedLibrary(HMODULE module) : module_(module) {}
  ~ScopedLibrary() {
    if (module_) FreeLibrary(module_);
  }
  ScopedLibrary(const ScopedLibrary&) = delete;
  ScopedLibrary& operator=(const ScopedLibrary&) = delete;

  HMODULE get() const { return module_; }
  explicit operator bool() const { return module_ != nullptr; }

 private:
  HMODULE module_;
};

#endif  // TAVRIN_STANDINS_LAUNCHER_SCOPED_LIBRARY_H_
