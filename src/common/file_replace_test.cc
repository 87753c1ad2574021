/*
 * Tests that ReplaceFileContents goes through a temporary file and keeps the old contents whenever
 * a step fails. Also tests that SetUnreadableFileAside fills numbered names in order and never
 * overwrites one. Failures are forced by putting a folder where the temporary file goes, holding
 * the target open without delete sharing, taking all twenty names, and patching the executable's
 * FlushFileBuffers import to refuse.
 */
#include "common/file_replace.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <iterator>
#include <string>
#include <vector>

#include "common/import_patch_test_support.h"
#include "common/scoped_handle.h"
#include "common/test_folder.h"

namespace {

// Counts calls to the refusing flush, to show that it ran once before anything was moved.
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
  // The temporary name ReplaceFileContents uses: the target's name with ".tmp" appended.
  std::filesystem::path temporary_ = folder_.path() / L"data.json.tmp";
};

TEST_F(FileReplaceTest, WritesANewFileAndReplacesAnOldOne) {
  ASSERT_TRUE(ReplaceFileContents(file_, "first"));
  EXPECT_EQ(TestFolder::Read(file_), "first");
  ASSERT_TRUE(ReplaceFileContents(file_, std::string(100000, 'x')));
  EXPECT_EQ(TestFolder::Read(file_), std::string(100000, 'x'));
  // Empty contents skip the write loop but still leave an existing, empty file.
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
    // FILE_SHARE_READ without FILE_SHARE_DELETE blocks only the final move, after the temporary
    // file was written, which must then be removed.
    ScopedHandle held(CreateFileW(file_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_FALSE(ReplaceFileContents(file_, "lost"));
  }
  EXPECT_EQ(TestFolder::Read(file_), "kept");
  EXPECT_FALSE(std::filesystem::exists(temporary_));
}

TEST_F(FileReplaceTest, UnreadableFilesAreSetAsideUnderNumberedNamesAndNeverReplaced) {
  // The first copy keeps the name that copies always had.
  std::vector<std::wstring> names = {L"data.json.unreadable"};
  for (int copy = 2; copy <= 20; ++copy)
    names.push_back(L"data.json.unreadable-" + std::to_wstring(copy));
  for (size_t i = 0; i < names.size(); ++i) {
    TestFolder::Write(file_, "copy " + std::to_string(i + 1));
    ASSERT_TRUE(SetUnreadableFileAside(file_)) << i;
    EXPECT_FALSE(std::filesystem::exists(file_)) << i;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(TestFolder::Read(folder_.path() / names[i]), "copy " + std::to_string(i + 1));
  }
  // With twenty copies kept, a twenty-first file stays where it is.
  TestFolder::Write(file_, "copy 21");
  EXPECT_FALSE(SetUnreadableFileAside(file_));
  EXPECT_EQ(TestFolder::Read(file_), "copy 21");
  // Twenty copies plus the kept file make 21 entries, so no copy was made under some other name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                          std::filesystem::directory_iterator()),
            21);
  // A freed name is taken again; a file that is gone needs no copy.
  std::filesystem::remove(folder_.path() / names[4]);
  ASSERT_TRUE(SetUnreadableFileAside(file_));
  EXPECT_EQ(TestFolder::Read(folder_.path() / names[4]), "copy 21");
  // The file was just moved away, so this call finds nothing and still returns true.
  EXPECT_TRUE(SetUnreadableFileAside(file_));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / L"data.json.unreadable-21"));
}

TEST_F(FileReplaceTest, AFileThatCannotBeMovedIsNotSetAside) {
  TestFolder::Write(file_, "held");
  ScopedHandle held(CreateFileW(file_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held);
  EXPECT_FALSE(SetUnreadableFileAside(file_));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / L"data.json.unreadable"));
  held.Close();
  EXPECT_EQ(TestFolder::Read(file_), "held");
}

TEST_F(FileReplaceTest, TheOldFileIsSetAsideOnlyOnceTheNewOneIsWritten) {
  const std::filesystem::path aside = folder_.path() / L"data.json.unreadable";
  TestFolder::Write(file_, "damaged");
  // The temporary file cannot be made: the old file stays in its place.
  std::filesystem::create_directory(temporary_);
  EXPECT_FALSE(ReplaceFileContents(file_, "new", OldContents::kSetAside));
  EXPECT_EQ(TestFolder::Read(file_), "damaged");
  EXPECT_FALSE(std::filesystem::exists(aside));
  std::filesystem::remove(temporary_);

  ASSERT_TRUE(ReplaceFileContents(file_, "new", OldContents::kSetAside));
  EXPECT_EQ(TestFolder::Read(file_), "new");
  EXPECT_EQ(TestFolder::Read(aside), "damaged");
  EXPECT_FALSE(std::filesystem::exists(temporary_));

  // When no copy can be made, nothing is replaced.
  TestFolder::Write(file_, "damaged again");
  // ".unreadable" already holds "damaged", so filling 2 to 20 leaves no free name and the move
  // over the file is never attempted.
  for (int copy = 2; copy <= 20; ++copy) {
    TestFolder::Write(folder_.path() / (L"data.json.unreadable-" + std::to_wstring(copy)), "x");
  }
  EXPECT_FALSE(ReplaceFileContents(file_, "newer", OldContents::kSetAside));
  EXPECT_EQ(TestFolder::Read(file_), "damaged again");
  EXPECT_EQ(TestFolder::Read(aside), "damaged");
  EXPECT_FALSE(std::filesystem::exists(temporary_));
  // A file that is gone meanwhile is simply written.
  std::filesystem::remove(file_);
  EXPECT_TRUE(ReplaceFileContents(file_, "newer", OldContents::kSetAside));
  EXPECT_EQ(TestFolder::Read(file_), "newer");
}

TEST_F(FileReplaceTest, TheDataIsFlushedBeforeTheMoveAndAFailedFlushMovesNothing) {
  ASSERT_TRUE(ReplaceFileContents(file_, "kept"));
  g_flush_calls = 0;
  {
    // Only calls through this executable's import table are redirected, and the code under test is
    // linked in, so its flush reaches RefusingFlush.
    ImportPatch patch("kernel32.dll", "FlushFileBuffers",
                      reinterpret_cast<const void*>(&RefusingFlush));
    ASSERT_TRUE(patch.patched());
    EXPECT_FALSE(ReplaceFileContents(file_, "not on the disk yet"));
  }
  EXPECT_EQ(g_flush_calls, 1);
  EXPECT_EQ(TestFolder::Read(file_), "kept");
  EXPECT_FALSE(std::filesystem::exists(temporary_));
}

}  // namespace
