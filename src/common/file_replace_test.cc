#include "common/file_replace.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "common/scoped_handle.h"
#include "common/test_folder.h"

namespace {

// Points this executable's import of kernel32's |name| at |replacement| while
// it lives, so that a test can make a system call fail.
class ImportPatch {
 public:
  ImportPatch(const char* name, const void* replacement) {
    auto* base = reinterpret_cast<uint8_t*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name != 0; ++module) {
      if (_stricmp(reinterpret_cast<const char*>(base + module->Name), "kernel32.dll") != 0) {
        continue;
      }
      auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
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

int g_flush_calls = 0;
BOOL WINAPI RefusingFlush(HANDLE) {
  ++g_flush_calls;
  SetLastError(ERROR_WRITE_FAULT);
  return FALSE;
}

class FileReplaceTest : public testing::Test {
 protected:
  TestFolder folder_{L"file-replace"};
  std::filesystem::path file_ = folder_.path() / L"data.json";
  std::filesystem::path temporary_ = folder_.path() / L"data.json.tmp";
};

TEST_F(FileReplaceTest, WritesANewFileAndReplacesAnOldOne) {
  ASSERT_TRUE(ReplaceFileContents(file_, "first"));
  EXPECT_EQ(TestFolder::Read(file_), "first");
  ASSERT_TRUE(ReplaceFileContents(file_, std::string(100000, 'x')));
  EXPECT_EQ(TestFolder::Read(file_), std::string(100000, 'x'));
  ASSERT_TRUE(ReplaceFileContents(file_, ""));
  EXPECT_TRUE(std::filesystem::exists(file_));
  EXPECT_EQ(TestFolder::Read(file_), "");
  EXPECT_FALSE(std::filesystem::exists(temporary_));
}

TEST_F(FileReplaceTest, AFailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(ReplaceFileContents(file_, "kept"));

  // The temporary file cannot be made.
  std::filesystem::create_directory(temporary_);
  EXPECT_FALSE(ReplaceFileContents(file_, "lost"));
  EXPECT_EQ(TestFolder::Read(file_), "kept");
  std::filesystem::remove(temporary_);

  // The file is held open without delete sharing, so it cannot be replaced.
  {
    ScopedHandle held(CreateFileW(file_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_FALSE(ReplaceFileContents(file_, "lost"));
  }
  EXPECT_EQ(TestFolder::Read(file_), "kept");
  EXPECT_FALSE(std::filesystem::exists(temporary_));
}

TEST_F(FileReplaceTest, AnUnreadableFileIsMovedAsideOverAnOlderCopy) {
  const std::filesystem::path aside = folder_.path() / L"data.json.unreadable";
  TestFolder::Write(file_, "older");
  ASSERT_TRUE(MoveUnreadableFileAside(file_));
  TestFolder::Write(file_, "newer");
  ASSERT_TRUE(MoveUnreadableFileAside(file_));
  EXPECT_FALSE(std::filesystem::exists(file_));
  EXPECT_EQ(TestFolder::Read(aside), "newer");
  EXPECT_FALSE(MoveUnreadableFileAside(file_));
}

TEST_F(FileReplaceTest, TheDataIsFlushedBeforeTheMoveAndAFailedFlushMovesNothing) {
  ASSERT_TRUE(ReplaceFileContents(file_, "kept"));
  g_flush_calls = 0;
  {
    ImportPatch patch("FlushFileBuffers", reinterpret_cast<const void*>(&RefusingFlush));
    ASSERT_TRUE(patch.patched());
    EXPECT_FALSE(ReplaceFileContents(file_, "not on the disk yet"));
  }
  EXPECT_EQ(g_flush_calls, 1);
  EXPECT_EQ(TestFolder::Read(file_), "kept");
  EXPECT_FALSE(std::filesystem::exists(temporary_));
}

}  // namespace
