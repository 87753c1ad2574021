#include "browser/download_names.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/string_util.h"

namespace {

namespace fs = std::filesystem;

class DownloadNamesTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              (L"tavrin-download-names-" + std::to_wstring(GetCurrentProcessId()));
    fs::remove_all(folder_);
    ASSERT_TRUE(fs::create_directories(folder_));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void CreateFile(const std::wstring& name) { std::ofstream(folder_ / name) << "x"; }

  DownloadRecord RecordAt(const fs::path& path, const std::string& state = "started") {
    DownloadRecord record;
    record.path = WideToUtf8(path.wstring());
    record.state = state;
    return record;
  }

  // The name chosen for |suggested| against the folder and |downloads|.
  std::wstring Choose(const std::wstring& suggested, const DownloadMap& downloads = {},
                      const PathProbe& probe = ProbePath) {
    const std::optional<fs::path> path = ChooseUniqueDownloadPath(
        folder_, DownloadFileName(suggested),
        [&](const fs::path& p) { return IsDownloadPathTaken(p, downloads, probe); });
    if (!path) return L"<refused>";
    EXPECT_EQ(path->parent_path(), folder_);
    return path->filename().wstring();
  }

  fs::path folder_;
};

TEST(DownloadFileNameTest, KeepsTheLastComponentOrFallsBackToDownload) {
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
      {L"report.pdf", L"report.pdf"}, {L"a/b/c.pdf", L"c.pdf"},   {L"a\\b\\c.pdf", L"c.pdf"},
      {L"C:x.pdf", L"x.pdf"},         {L"folder\\", L"download"}, {L"", L"download"},
      {L"C:", L"download"},
  };
  for (const auto& [suggested, name] : cases) {
    EXPECT_EQ(DownloadFileName(suggested).wstring(), name) << suggested;
  }
}

TEST_F(DownloadNamesTest, NumbersTakenNamesBeforeTheExtension) {
  EXPECT_EQ(Choose(L"report.pdf"), L"report.pdf");
  CreateFile(L"report.pdf");
  EXPECT_EQ(Choose(L"report.pdf"), L"report (1).pdf");
  CreateFile(L"report (1).pdf");
  EXPECT_EQ(Choose(L"sub/report.pdf"), L"report (2).pdf");

  fs::create_directory(folder_ / L"folder.zip");  // a folder takes the name too
  EXPECT_EQ(Choose(L"folder.zip"), L"folder (1).zip");

  for (const wchar_t* name : {L".profile", L"archive.tar.gz", L"download"}) CreateFile(name);
  EXPECT_EQ(Choose(L".profile"), L".profile (1)");
  EXPECT_EQ(Choose(L"archive.tar.gz"), L"archive.tar (1).gz");
  EXPECT_EQ(Choose(L""), L"download (1)");
}

TEST_F(DownloadNamesTest, RecordsTakeTheirPathsWhateverTheirStateCaseOrDotSteps) {
  DownloadMap downloads;
  downloads[1] = RecordAt(folder_ / L"a.pdf");
  EXPECT_EQ(Choose(L"a.pdf", downloads), L"a (1).pdf");
  downloads[2] = RecordAt(folder_ / L"a (1).pdf", "cancelled");
  EXPECT_EQ(Choose(L"a.pdf", downloads), L"a (2).pdf");

  DownloadMap other_spelling;
  other_spelling[1] = RecordAt(folder_ / L"sub" / L".." / L"." / L"REPORT.PDF", "completed");
  EXPECT_EQ(Choose(L"report.pdf", other_spelling), L"report (1).pdf");

  // Case folding is A to Z only, as the file system's is not assumed here.
  DownloadMap dotted_i;
  dotted_i[1] = RecordAt(folder_ / L"İ.txt");
  EXPECT_EQ(Choose(L"i.txt", dotted_i), L"i.txt");
}

TEST_F(DownloadNamesTest, RefusesWhenEveryAttemptIsTaken) {
  int attempts = 0;
  const auto always_taken = [&](const fs::path&) {
    ++attempts;
    return true;
  };
  EXPECT_FALSE(ChooseUniqueDownloadPath(folder_, L"a.pdf", always_taken).has_value());
  EXPECT_EQ(attempts, kMaxDownloadNameAttempts);

  // The last attempt is still tried.
  const auto free_at_last = [](const fs::path& p) {
    return p.filename() != L"a (" + std::to_wstring(kMaxDownloadNameAttempts - 1) + L").pdf";
  };
  EXPECT_TRUE(ChooseUniqueDownloadPath(folder_, L"a.pdf", free_at_last).has_value());
}

TEST_F(DownloadNamesTest, ExistenceOfFilesAndFolders) {
  CreateFile(L"a.pdf");
  EXPECT_EQ(ProbePath(folder_), PathPresence::kPresent);
  EXPECT_EQ(ProbePath(folder_ / L"a.pdf"), PathPresence::kPresent);
  EXPECT_EQ(ProbePath(folder_ / L"missing.pdf"), PathPresence::kAbsent);
  EXPECT_EQ(ProbePath(folder_ / L"missing" / L"a.pdf"), PathPresence::kAbsent);
}

TEST_F(DownloadNamesTest, ANameWhoseExistenceCannotBeTestedCountsAsTaken) {
  const PathProbe cannot_tell_first = [this](const fs::path& p) {
    return p == folder_ / L"report.pdf" ? PathPresence::kUnknown : ProbePath(p);
  };
  EXPECT_EQ(Choose(L"report.pdf", {}, cannot_tell_first), L"report (1).pdf");
}

}  // namespace
