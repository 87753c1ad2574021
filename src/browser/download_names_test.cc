/*
 * Tests the download naming rules: the cleaning done by DownloadFileName, the length cuts in
 * ChooseUniqueDownloadPath using a counting stub as the taken test, and numbering against a real
 * temporary folder holding files, folders and records. The fixture makes a per-process folder
 * under the temp directory and removes it afterwards. Choose chains DownloadFileName,
 * ChooseUniqueDownloadPath and IsDownloadPathTaken, and reports a refusal as the text "<refused>".
 */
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
    // The process id keeps concurrent test processes apart; the folder is removed first so
    // leftovers from an earlier run are gone.
    folder_ = fs::temp_directory_path() /
              (L"tavrin-download-names-" + std::to_wstring(GetCurrentProcessId()));
    fs::remove_all(folder_);
    // A folder that cannot be made stops the test before any naming is checked.
    ASSERT_TRUE(fs::create_directories(folder_));
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // The content does not matter; only the file's existence takes the name.
  void CreateFile(const std::wstring& name) { std::ofstream(folder_ / name) << "x"; }

  // Records take their paths whatever their state, so "started" is only a default.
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
    // Every chosen path must lie directly in the fixture's folder.
    EXPECT_EQ(path->parent_path(), folder_);
    return path->filename().wstring();
  }

  fs::path folder_;
};

TEST(DownloadFileNameTest, KeepsTheLastComponentOrFallsBackToDownload) {
  // "folder\" and "C:" have no file name after the last separator or drive, so both become
  // "download".
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
      {L"report.pdf", L"report.pdf"}, {L"a/b/c.pdf", L"c.pdf"},   {L"a\\b\\c.pdf", L"c.pdf"},
      {L"C:x.pdf", L"x.pdf"},         {L"folder\\", L"download"}, {L"", L"download"},
      {L"C:", L"download"},
  };
  for (const auto& [suggested, name] : cases) {
    EXPECT_EQ(DownloadFileName(suggested).wstring(), name) << suggested;
  }
}

TEST(DownloadFileNameTest, DeviceNamesAndNameEndsWindowsWouldNotKeep) {
  // Each reserved base gets "_" whatever its case or extension; look-alikes such as COM0, CONSOLE
  // and xNUL are kept as they are.
  const std::vector<std::pair<std::wstring, std::wstring>> cases = {
      {L"CON", L"_CON"},
      {L"nul.txt", L"_nul.txt"},
      {L"Com1.tar.gz", L"_Com1.tar.gz"},
      {L"lpt9", L"_lpt9"},
      {L"PRN .log", L"_PRN .log"},
      {L"aux.", L"_aux"},
      {L"sub/AUX.html", L"_AUX.html"},
      {L"COM0", L"COM0"},
      {L"LPT10.txt", L"LPT10.txt"},
      {L"CONSOLE.txt", L"CONSOLE.txt"},
      {L"xNUL.txt", L"xNUL.txt"},
      {L"report.pdf. . ", L"report.pdf"},
      {L"...", L"download"},
      {L"a/ ", L"download"},
  };
  for (const auto& [suggested, name] : cases) {
    EXPECT_EQ(DownloadFileName(suggested).wstring(), name) << suggested;
  }
}

TEST(DownloadNameLengthTest, LongNamesAreCutKeepingTheirExtensionAndNumber) {
  // The folder is 3 + 200 units, plus 1 for the separator DownloadFileName's caller appends: 204.
  const std::wstring deep = L"C:\\" + std::wstring(200, L'f');  // 204 units with its separator
  struct Case {
    std::wstring folder;
    std::wstring name;
    int taken;  // candidates taken before the free one
    std::wstring expected;
  };
  const std::wstring long_stem(300, L'a');
  const Case cases[] = {
      {L"C:\\", L"short.pdf", 0, L"short.pdf"},
      {L"C:\\", long_stem + L".pdf", 0, std::wstring(251, L'a') + L".pdf"},
      {L"C:\\", long_stem + L".pdf", 1, std::wstring(247, L'a') + L" (1).pdf"},
      {L"C:\\", long_stem + L".pdf", 12, std::wstring(246, L'a') + L" (12).pdf"},
      {deep, long_stem + L".pdf", 0, std::wstring(51, L'a') + L".pdf"},
      {deep, long_stem + L".pdf", 2, std::wstring(47, L'a') + L" (2).pdf"},
      // An extension that leaves no room is cut too.
      {L"C:\\", L"a." + long_stem, 0, L"a." + std::wstring(253, L'a')},
      // A cut that ends in a blank or a dot loses it.
      {L"C:\\", std::wstring(254, L'a') + L" bbbb", 0, std::wstring(254, L'a')},
      // A character is kept whole or dropped whole.
      {L"C:\\", std::wstring(250, L'a') + L"\U0001F600zz.pdf", 0,
       std::wstring(250, L'a') + L".pdf"},
  };
  for (const Case& c : cases) {
    int tried = 0;
    const std::optional<fs::path> path = ChooseUniqueDownloadPath(
        c.folder, c.name, [&](const fs::path&) { return tried++ < c.taken; });
    ASSERT_TRUE(path) << c.expected;
    EXPECT_EQ(path->filename().wstring(), c.expected) << c.name.size() << " taken " << c.taken;
    // The whole path, folder included, stays within kMaxDownloadPathUnits.
    EXPECT_LE(path->wstring().size(), kMaxDownloadPathUnits);
  }
  // A folder that leaves no room for a name saves nothing.
  EXPECT_FALSE(ChooseUniqueDownloadPath(L"C:\\" + std::wstring(256, L'f'), L"a.pdf",
                                        [](const fs::path&) { return false; }));
}

TEST_F(DownloadNamesTest, NumbersTakenNamesBeforeTheExtension) {
  EXPECT_EQ(Choose(L"report.pdf"), L"report.pdf");
  CreateFile(L"report.pdf");
  EXPECT_EQ(Choose(L"report.pdf"), L"report (1).pdf");
  CreateFile(L"report (1).pdf");
  // The "sub/" part is dropped, so the name competes in the same folder.
  EXPECT_EQ(Choose(L"sub/report.pdf"), L"report (2).pdf");

  // A directory makes the probe answer present just as a file does.
  fs::create_directory(folder_ / L"folder.zip");  // a folder takes the name too
  EXPECT_EQ(Choose(L"folder.zip"), L"folder (1).zip");

  for (const wchar_t* name : {L".profile", L"archive.tar.gz", L"download"}) CreateFile(name);
  // A dot file has no extension to std::filesystem, so its number goes at the end; for
  // "archive.tar.gz" only ".gz" is the extension.
  EXPECT_EQ(Choose(L".profile"), L".profile (1)");
  EXPECT_EQ(Choose(L"archive.tar.gz"), L"archive.tar (1).gz");
  // An empty suggestion becomes "download", which was created just above.
  EXPECT_EQ(Choose(L""), L"download (1)");
}

TEST_F(DownloadNamesTest, RecordsTakeTheirPathsWhateverTheirStateCaseOrDotSteps) {
  DownloadMap downloads;
  downloads[1] = RecordAt(folder_ / L"a.pdf");
  EXPECT_EQ(Choose(L"a.pdf", downloads), L"a (1).pdf");
  // A cancelled record still takes its path.
  downloads[2] = RecordAt(folder_ / L"a (1).pdf", "cancelled");
  EXPECT_EQ(Choose(L"a.pdf", downloads), L"a (2).pdf");

  DownloadMap other_spelling;
  // lexical_normal folds "sub/.." and "." away, and case is ignored, so this matches "report.pdf".
  other_spelling[1] = RecordAt(folder_ / L"sub" / L".." / L"." / L"REPORT.PDF", "completed");
  EXPECT_EQ(Choose(L"report.pdf", other_spelling), L"report (1).pdf");

  // Case folding is A to Z only, as the file system's is not assumed here.
  DownloadMap dotted_i;
  dotted_i[1] = RecordAt(folder_ / L"İ.txt");
  // "İ" is not folded to "i", so "i.txt" stays free.
  EXPECT_EQ(Choose(L"i.txt", dotted_i), L"i.txt");
}

TEST_F(DownloadNamesTest, RefusesWhenEveryAttemptIsTaken) {
  int attempts = 0;
  const auto always_taken = [&](const fs::path&) {
    ++attempts;
    return true;
  };
  EXPECT_FALSE(ChooseUniqueDownloadPath(folder_, L"a.pdf", always_taken).has_value());
  // Exactly kMaxDownloadNameAttempts candidates, numbered 0 to 999, are tried before the refusal.
  EXPECT_EQ(attempts, kMaxDownloadNameAttempts);

  // The last attempt is still tried.
  const auto free_at_last = [](const fs::path& p) {
    // Only the last candidate, "a (999).pdf", is free.
    return p.filename() != L"a (" + std::to_wstring(kMaxDownloadNameAttempts - 1) + L").pdf";
  };
  EXPECT_TRUE(ChooseUniqueDownloadPath(folder_, L"a.pdf", free_at_last).has_value());
}

TEST_F(DownloadNamesTest, ExistenceOfFilesAndFolders) {
  CreateFile(L"a.pdf");
  EXPECT_EQ(ProbePath(folder_), PathPresence::kPresent);
  EXPECT_EQ(ProbePath(folder_ / L"a.pdf"), PathPresence::kPresent);
  EXPECT_EQ(ProbePath(folder_ / L"missing.pdf"), PathPresence::kAbsent);
  // A missing parent folder gives absent, not unknown.
  EXPECT_EQ(ProbePath(folder_ / L"missing" / L"a.pdf"), PathPresence::kAbsent);
}

TEST_F(DownloadNamesTest, ANameWhoseExistenceCannotBeTestedCountsAsTaken) {
  const PathProbe cannot_tell_first = [this](const fs::path& p) {
    // Only the bare name gets no answer, and it is skipped as taken.
    return p == folder_ / L"report.pdf" ? PathPresence::kUnknown : ProbePath(p);
  };
  EXPECT_EQ(Choose(L"report.pdf", {}, cannot_tell_first), L"report (1).pdf");
}

}  // namespace
