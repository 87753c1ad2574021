/*
 * Checks that only an absent file or folder reads as missing. It also checks that a size over the
 * limit, a folder in the file's place and a file opened elsewhere without sharing each get their
 * own outcome with no bytes.
 */
#include "common/file_read.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "common/scoped_handle.h"
#include "common/test_folder.h"

namespace {

class FileReadTest : public testing::Test {
 protected:
  // file_ is built from folder_, so folder_ must be declared first, because members are
  // initialized in declaration order.
  TestFolder folder_{L"file-read"};
  std::filesystem::path file_ = folder_.path() / L"kept.json";
};

TEST_F(FileReadTest, OnlyAFileThatIsNotThereIsMissing) {
  TestFolder::Write(file_, "0123456789");
  std::filesystem::create_directory(folder_.path() / L"a folder");
  struct Case {
    const char* name;
    std::filesystem::path path;
    size_t limit;
    FileReadOutcome outcome;
    std::string bytes;
  };
  // The limit is inclusive: ten bytes are read with a limit of 10, and a limit of 9 gives
  // kTooLarge.
  const Case cases[] = {
      {"the whole file", file_, 10, FileReadOutcome::kRead, "0123456789"},
      {"over the limit", file_, 9, FileReadOutcome::kTooLarge, ""},
      {"no such file", folder_.path() / L"none.json", 10, FileReadOutcome::kMissing, ""},
      {"no such folder", folder_.path() / L"none" / L"kept.json", 10, FileReadOutcome::kMissing,
       ""},
      {"a folder in its place", folder_.path() / L"a folder", 10, FileReadOutcome::kHeld, ""},
  };
  for (const Case& c : cases) {
    const FileRead read = ReadWholeFile(c.path, c.limit);
    EXPECT_EQ(read.outcome, c.outcome) << c.name;
    EXPECT_EQ(read.bytes, c.bytes) << c.name;
  }
  TestFolder::Write(file_, "");
  const FileRead empty = ReadWholeFile(file_, 10);
  EXPECT_EQ(empty.outcome, FileReadOutcome::kRead);
  EXPECT_TRUE(empty.bytes.empty());
}

TEST_F(FileReadTest, AFileHeldOpenWithoutSharingIsHeldNotMissing) {
  TestFolder::Write(file_, "decisions");
  {
    // Share mode 0 makes ReadWholeFile's own open fail for as long as this handle lives.
    ScopedHandle held(CreateFileW(file_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_EQ(ReadWholeFile(file_, 100).outcome, FileReadOutcome::kHeld);
  }
  // Once it is let go, it reads.
  const FileRead read = ReadWholeFile(file_, 100);
  EXPECT_EQ(read.outcome, FileReadOutcome::kRead);
  EXPECT_EQ(read.bytes, "decisions");
}

}  // namespace
