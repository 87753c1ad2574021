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
