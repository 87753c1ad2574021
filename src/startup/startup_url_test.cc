/*
 * Runs each test in a fresh temp folder that holds a directory named folder.pdf and five one-byte
 * files. SetUp makes that folder current so relative arguments resolve inside it, and TearDown
 * restores the previous folder before deleting it. Expected results that name a file use a short
 * key such as "doc". The key is mapped to that file's URL through FilePathToUrl, so the
 * expectation follows whatever the temp path is.
 */
#include "startup/startup_url.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "common/random_id.h"

namespace fs = std::filesystem;

namespace {

class StartupUrlTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("startup-url-" + RandomHexId());
    // A directory with a pdf extension checks that only regular files are taken.
    fs::create_directories(dir_ / "folder.pdf");
    for (const char* name : {"doc.PDF", ".pdf", "notes.md", "page.html", "a b.txt"}) {
      std::ofstream(dir_ / name) << "x";
    }
    previous_ = fs::current_path();
    // The current folder must be restored before remove_all, since the folder being deleted is in
    // use while current.
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  std::string FileUrl(const char* name) { return FilePathToUrl(dir_ / name); }

  fs::path dir_;
  fs::path previous_;
};

TEST_F(StartupUrlTest, TakesTheFirstHttpUrlOrOpenableFile) {
  const struct {
    std::vector<std::wstring> arguments;
    std::string expected;
  } cases[] = {
      {{L"--tavrin-test-instance", L"https://example.com/a b"}, "https://example.com/a b"},
      {{L"http://example.com"}, "http://example.com"},
      {{L"https://"}, "https://"},
      {{L"HTTPS://example.com"}, ""},  // not a URL in that case, and no such file
      {{L"", L"--https://x", L"http://second"}, "http://second"},
      {{L"missing.pdf", (fs::current_path() / L"doc.PDF").wstring()}, "doc"},
      {{L"doc.PDF"}, "doc"},  // relative to the current folder
      {{L"folder.pdf"}, ""},  // a directory never is a start file
      {{L".pdf"}, ""},        // a name that is all extension has none
      {{L"notes.md", L"page.html"}, "page"},
      {{L"a b.txt"}, "ab"},
      {{}, ""},
  };
  const std::map<std::string, std::string> files = {
      {"doc", FileUrl("doc.PDF")}, {"page", FileUrl("page.html")}, {"ab", FileUrl("a b.txt")}};
  for (const auto& c : cases) {
    const auto file = files.find(c.expected);
    const std::string expected = file != files.end() ? file->second : c.expected;
    EXPECT_EQ(GetStartupUrlFromArguments(c.arguments), expected)
        << (c.arguments.empty() ? "(none)" : fs::path(c.arguments.back()).string());
  }
}

TEST_F(StartupUrlTest, FileUrlsEscapeBlanks) {
  EXPECT_EQ(FilePathToUrl(L"C:\\Users\\Test User\\clip 1.pdf"),
            "file:///C:/Users/Test%20User/clip%201.pdf");
  EXPECT_TRUE(FileUrl("doc.PDF").starts_with("file:///"));
  EXPECT_TRUE(FileUrl("doc.PDF").ends_with("/doc.PDF"));
}

// Only the last extension counts, as with "x.tar.json". ".pdf" has no extension, and in
// "a.pdf\file" the extension belongs to a folder, not the file.
TEST(OpenableFileExtensionTest, ComparesTheLowerCasedLastExtension) {
  const struct {
    const wchar_t* path;
    bool expected;
  } cases[] = {
      {L"C:\\a\\report.PDF", true}, {L"C:\\a\\x.tar.json", true},
      {L"page.XHTML", true},        {L"C:\\a\\.pdf", false},
      {L"C:\\a\\notes.md", false},  {L"C:\\a\\pdf", false},
      {L"C:\\a.pdf\\file", false},  {L"..", false},
      {L"image.jpeg", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsOpenableFileExtension(c.path), c.expected) << fs::path(c.path).string();
  }
}

}  // namespace
