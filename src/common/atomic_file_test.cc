/*
 * Tests WriteFileAtomically in a fresh folder for each process under the temp directory. The cases
 * are a new or replaced file, a temporary path blocked by a folder, a target held open without
 * delete sharing, and a failed flush. The failed flush comes from ImportPatch, which points this
 * executable's kernel32 import slot for FlushFileBuffers at a stub that counts calls and fails,
 * and puts the old address back when destroyed. Each failure case checks that the target keeps its
 * old content.
 */
#include "common/atomic_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "common/scoped_handle.h"

namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Points this executable's import of kernel32's |name| at |replacement| while
// it lives, so that a test can make a system call fail.
class ImportPatch {
 public:
  // Walks the loaded image: from the DOS header through e_lfanew to the NT headers, then to the
  // import directory, whose list of descriptors ends at one with Name 0.
  ImportPatch(const char* name, const void* replacement) {
    auto* base = reinterpret_cast<uint8_t*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name != 0; ++module) {
      // The name match ignores case, since import names need not be in lower case.
      if (_stricmp(reinterpret_cast<const char*>(base + module->Name), "kernel32.dll") != 0) {
        continue;
      }
      // OriginalFirstThunk lists the imported names and FirstThunk holds the matching addresses
      // the loader filled in. The two arrays are parallel, so they are advanced together.
      auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
      for (; names->u1.AddressOfData != 0; ++names, ++slots) {
        // An import taken by ordinal carries no name to compare.
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        const auto* by_name =
            reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), name) != 0) continue;
        // When no import matches, slot_ stays null. patched() is then false and the destructor
        // writes nothing.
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
  bool patched() const { return slot_ != nullptr; }

 private:
  void Write(ULONGLONG value) {
    DWORD old_protection = 0;
    // The slot's page may be read-only, so it is made writable for the write and its old
    // protection is put back.
    VirtualProtect(slot_, sizeof(*slot_), PAGE_READWRITE, &old_protection);
    *slot_ = value;
    VirtualProtect(slot_, sizeof(*slot_), old_protection, &old_protection);
  }

  ULONGLONG* slot_ = nullptr;
  ULONGLONG original_ = 0;
};

int g_flush_calls = 0;
// Counts the calls so a test can tell the flush was reached, then fails as a disk error would.
BOOL WINAPI RefusingFlush(HANDLE) {
  ++g_flush_calls;
  SetLastError(ERROR_WRITE_FAULT);
  return FALSE;
}

class AtomicFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps runs apart, and remove_all clears what a crashed earlier
    // run left.
    folder_ = std::filesystem::temp_directory_path() /
              (L"tavrin-atomic-file-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    file_ = folder_ / L"data.bin";
    temporary_ = folder_ / L"data.bin.tmp";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::filesystem::path temporary_;
};

TEST_F(AtomicFileTest, WritesANewFileAndReplacesAnOldOneLeavingNoTemporary) {
  ASSERT_TRUE(WriteFileAtomically(file_, Bytes("first")));
  EXPECT_EQ(ReadFile(file_), "first");
  ASSERT_TRUE(WriteFileAtomically(file_, Bytes("second, longer")));
  EXPECT_EQ(ReadFile(file_), "second, longer");
  // Empty data skips the write loop, yet the old content is still replaced.
  ASSERT_TRUE(WriteFileAtomically(file_, Bytes("")));
  EXPECT_EQ(ReadFile(file_), "");
  EXPECT_FALSE(std::filesystem::exists(temporary_));
}

TEST_F(AtomicFileTest, ATemporaryPathThatCannotBeMadeLeavesTheFileAsItWas) {
  ASSERT_TRUE(WriteFileAtomically(file_, Bytes("kept")));
  // A folder at the temporary path makes CreateFileW fail. WriteFileAtomically then returns before
  // its delete step, so the folder survives.
  std::filesystem::create_directory(temporary_);
  EXPECT_FALSE(WriteFileAtomically(file_, Bytes("lost")));
  EXPECT_EQ(ReadFile(file_), "kept");
  EXPECT_TRUE(std::filesystem::is_directory(temporary_));  // not ours to delete
}

TEST_F(AtomicFileTest, AFileHeldOpenWithoutDeleteSharingIsNotReplaced) {
  ASSERT_TRUE(WriteFileAtomically(file_, Bytes("kept")));
  {
    // Only read sharing is granted, so MoveFileExW cannot replace the file while this handle is
    // open.
    ScopedHandle held(CreateFileW(file_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_FALSE(WriteFileAtomically(file_, Bytes("lost")));
    // The temporary file was written and then deleted when the move failed.
    EXPECT_FALSE(std::filesystem::exists(temporary_));
  }
  EXPECT_EQ(ReadFile(file_), "kept");
  // Once the handle is closed, the same call succeeds.
  EXPECT_TRUE(WriteFileAtomically(file_, Bytes("later")));
  EXPECT_EQ(ReadFile(file_), "later");
}

TEST_F(AtomicFileTest, TheDataIsFlushedBeforeTheMoveAndAFailedFlushMovesNothing) {
  ASSERT_TRUE(WriteFileAtomically(file_, Bytes("kept")));
  g_flush_calls = 0;
  {
    // The patch lives in this scope, so the real FlushFileBuffers is back before the file is read
    // below.
    ImportPatch patch("FlushFileBuffers", reinterpret_cast<const void*>(&RefusingFlush));
    ASSERT_TRUE(patch.patched());
    EXPECT_FALSE(WriteFileAtomically(file_, Bytes("not on the disk yet")));
  }
  // One call shows the data reached the flush, and its failure stopped the move.
  EXPECT_EQ(g_flush_calls, 1);
  EXPECT_EQ(ReadFile(file_), "kept");
  EXPECT_FALSE(std::filesystem::exists(temporary_));
}

}  // namespace
