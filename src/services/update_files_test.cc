#include "services/update_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "common/random_id.h"

namespace fs = std::filesystem;

namespace {

TEST(UpdateFilesTest, KnowsTheUpdatersNames) {
  for (const char* name :
       {"TUP1A2F.TMP", "TUP1a2f.exe", "TUP0.tmp", "TUPFFFF.Exe", "TUPabcdef0123456789.tmp"}) {
    EXPECT_TRUE(IsStaleUpdateFile(fs::path("C:\\updates") / name)) << name;
  }
  for (const char* name : {"tup1a2f.tmp", "Tup1a2f.tmp", "TUP.tmp", "TUPX1.tmp", "TUP12.txt",
                           "TUP12", "TUP12.tmp.bak", "TUP 12.tmp", "XTUP12.tmp", "TUP1g.exe"}) {
    EXPECT_FALSE(IsStaleUpdateFile(fs::path("C:\\updates") / name)) << name;
  }
}

class StaleUpdateFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("updates-" + RandomHexId());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A file last written |age| ago.
  void Make(const std::string& name, std::chrono::minutes age) {
    std::ofstream(dir_ / name) << "x";
    fs::last_write_time(dir_ / name, fs::file_time_type::clock::now() - age);
  }
  std::set<std::string> Left() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
};

TEST_F(StaleUpdateFilesTest, RemovesOnlyTheUpdatersFilesOlderThanTheCutoff) {
  using std::chrono::minutes;
  Make("TUP1A2F.TMP", minutes(61));
  Make("TUP1a2f.exe", minutes(120));
  Make("TUP1B.tmp", minutes(59));
  Make("tup9a.tmp", minutes(120));  // names are case-blind: another stem
  Make("TUP.tmp", minutes(120));
  Make("TUPX1.tmp", minutes(120));
  Make("TUP12.txt", minutes(120));
  fs::create_directories(dir_ / "TUP1C.tmp");
  Make("TUP1C.tmp/TUP1D.tmp", minutes(120));

  RemoveStaleUpdateFiles(dir_, fs::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_EQ(Left(), (std::set<std::string>{"TUP1B.tmp", "tup9a.tmp", "TUP.tmp", "TUPX1.tmp",
                                           "TUP12.txt", "TUP1C.tmp"}));
  EXPECT_TRUE(fs::exists(dir_ / "TUP1C.tmp" / "TUP1D.tmp")) << "not recursive";

  // With a later cutoff the younger file goes too; a folder never does.
  RemoveStaleUpdateFiles(dir_, fs::file_time_type::clock::now() + std::chrono::hours(1));
  EXPECT_EQ(Left(),
            (std::set<std::string>{"tup9a.tmp", "TUP.tmp", "TUPX1.tmp", "TUP12.txt", "TUP1C.tmp"}));
}

TEST_F(StaleUpdateFilesTest, AMissingFolderIsNothingToDo) {
  RemoveStaleUpdateFiles(dir_ / "missing", fs::file_time_type::clock::now());
  RemoveStaleUpdateFiles(fs::path(), fs::file_time_type::clock::now());
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
