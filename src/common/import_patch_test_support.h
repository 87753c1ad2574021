#ifndef TAVRIN_COMMON_IMPORT_PATCH_TEST_SUPPORT_H_
#define TAVRIN_COMMON_IMPORT_PATCH_TEST_SUPPORT_H_

#include <windows.h>

#include <cstdint>
#include <cstring>

// Points this executable's import of |name| from the system library |module|
// (such as "kernel32.dll") at |replacement| while it lives, so that a test
// can make a system call fail or look at what the code under test hands to
// it. The code under test is linked into the executable, so its calls go
// through these imports; the system's own calls do not.
class ImportPatch {
 public:
  ImportPatch(const char* module, const char* name, const void* replacement) {
    auto* base = reinterpret_cast<uint8_t*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* library =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         library->Name != 0; ++library) {
      if (_stricmp(reinterpret_cast<const char*>(base + library->Name), module) != 0) continue;
      auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
      for (; names->u1.AddressOfData != 0; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        const auto* by_name =
            reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), name) != 0) continue;
        slot_ = &slots->u1.Function;
        original_ = *slot_;
        Write(reinterpret_cast<ULONGLONG>(replacement));
        return;
      }
    }
  }
  ~ImportPatch() {
    if (slot_) Write(original_);
  }
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;

  bool patched() const { return slot_ != nullptr; }

 private:
  void Write(ULONGLONG value) {
    DWORD old_protection = 0;
    VirtualProtect(slot_, sizeof(*slot_), PAGE_READWRITE, &old_protection);
    *slot_ = value;
    VirtualProtect(slot_, sizeof(*slot_), old_protection, &old_protection);
  }

  ULONGLONG* slot_ = nullptr;
  ULONGLONG original_ = 0;
};

// The system's own |name| in |module|, for a replacement that passes a call
// on: calling it by name from the test would come back to the replacement.
template <class Function>
Function SystemFunction(const wchar_t* module, const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(module), name)));
}

#endif  // TAVRIN_COMMON_IMPORT_PATCH_TEST_SUPPORT_H_
