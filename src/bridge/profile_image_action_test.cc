/*
 * Runs chooseProfileImage from the interface page against the test browser's recorded file dialog,
 * answering the dialog with paths to files made in a per-process temp folder. Pick sends the query
 * and runs tasks, so the dialog is open while the query waits. Choose answers the dialog, runs
 * tasks again and reduces the query's answers to one string. The tests check the dialog's
 * arguments, the refusal reasons and data URLs for each kind of file, the rule of one dialog at a
 * time, and that tab pages are refused.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bridge/bridge_test_support.h"
#include "common/scoped_handle.h"
#include "common/string_util.h"

namespace {

constexpr char kRequest[] = R"({"action":"chooseProfileImage"})";
// 1.5 MiB: a file of this many bytes is still read, and one byte more is too large.
constexpr size_t kLimit = 1572864;

class ProfileImageActionTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    // The process id keeps parallel test processes from sharing a folder; the folder is emptied
    // before each test and removed after it, with errors ignored at that point.
    folder_ = std::filesystem::temp_directory_path() /
              (L"tavrin-image-pick-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    BridgeTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string File(const std::wstring& name, const std::string& bytes) {
    const std::filesystem::path path = folder_ / name;
    // Writes the bytes in binary so the file's size matches the string exactly; the returned UTF-8
    // path is what the dialog answer carries.
    std::ofstream(path, std::ios::binary) << bytes;
    return WideToUtf8(path.wstring());
  }
  // Names a path in the folder without creating anything, for missing files or for the folder
  // case.
  std::string Path(const std::wstring& name) const {
    return WideToUtf8((folder_ / name).wstring());
  }

  // Sends the query; the dialog opens and the query stays open.
  cef_test::QueryId Pick() {
    const cef_test::QueryId id = cef_test::SendQuery(ui(), ui()->GetMainFrame(), kRequest);
    TestBrowserProcess::RunTasks();
    return id;
  }

  // The one answer of |id| after the user chose |paths|; the count of
  // answers otherwise.
  std::string Choose(cef_test::QueryId id, const std::vector<std::string>& paths) {
    // Answers the open dialog with the paths; an empty list stands for the user cancelling.
    EXPECT_TRUE(cef_test::AnswerFileDialog(ui(), paths));
    TestBrowserProcess::RunTasks();
    const std::vector<cef_test::QueryAnswer> answers = cef_test::GetAnswers(id);
    // Any number of answers other than one shows up as a count, so a doubled or lost answer fails
    // the comparison.
    if (answers.size() != 1) return "answers: " + std::to_string(answers.size());
    if (!answers[0].success) return "failure " + std::to_string(answers[0].error_code);
    return answers[0].response.ToString();
  }

  static size_t DialogsOpened(CefRefPtr<CefBrowser> browser) {
    size_t count = 0;
    // Counts only the file-dialog calls among everything done on the browser's host.
    for (const auto& call : cef_test::GetHostCalls(browser)) count += call.name == "RunFileDialog";
    return count;
  }

  std::filesystem::path folder_;
};

std::string Refused(const std::string& reason) {
  return R"({"ok":false,"reason":")" + reason + R"("})";
}
std::string Picture(const std::string& type, const std::string& base64) {
  return R"({"dataUrl":"data:)" + type + ";base64," + base64 + R"(","ok":true})";
}

TEST_F(ProfileImageActionTest, OpensOneFileDialogWithTheTurkishTitle) {
  const cef_test::QueryId id = Pick();
  EXPECT_TRUE(cef_test::GetAnswers(id).empty());
  std::vector<cef_test::HostCall> calls;
  for (const auto& call : cef_test::GetHostCalls(ui())) {
    if (call.name == "RunFileDialog") calls.push_back(call);
  }
  ASSERT_EQ(calls.size(), 1u);
  // The recorded arguments compared here are the mode, the title and an empty default path.
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{std::to_string(FILE_DIALOG_OPEN),
                                                     "Profil fotoğrafı seç", ""}));
  EXPECT_EQ(Choose(id, {}), Refused("cancelled"));
}

TEST_F(ProfileImageActionTest, EachChosenFileIsCheckedForSizeThenTypeThenRead) {
  const std::string limit_bytes(kLimit, 'P');
  std::filesystem::create_directory(folder_ / L"x.png");
  const std::string locked = File(L"locked.png", "abc");
  // The file is opened with no sharing, so while lock lives any other attempt to open it for
  // reading fails, which gives read-failed.
  ScopedHandle lock(CreateFileW((folder_ / L"locked.png").c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(lock);

  struct Case {
    const char* name;
    std::vector<std::string> paths;
    std::string answer;
  };
  // Size is checked before the extension, so a large .txt is too-large. Extensions match without
  // regard to case, a name that is only an extension counts as having none, and the content is
  // never checked.
  const Case cases[] = {
      {"cancelled", {}, Refused("cancelled")},
      {"exactly the limit", {File(L"limit.png", limit_bytes)}, "limit"},
      {"one byte more", {File(L"over.png", limit_bytes + "P")}, Refused("too-large")},
      {"large text: size first", {File(L"big.txt", limit_bytes + "P")}, Refused("too-large")},
      {"small text", {File(L"small.txt", "abc")}, Refused("invalid-type")},
      {"capital extension", {File(L"CAPS.PNG", "abc")}, Picture("image/png", "YWJj")},
      {"jpeg", {File(L"photo.JPEG", "ab")}, Picture("image/jpeg", "YWI=")},
      {"jpg", {File(L"photo.jpg", "a")}, Picture("image/jpeg", "YQ==")},
      {"webp", {File(L"photo.WebP", "abcd")}, Picture("image/webp", "YWJjZA==")},
      {"gif", {File(L"anim.gif", "GIF89a")}, Refused("invalid-type")},
      {"named only .png", {File(L".png", "abc")}, Refused("invalid-type")},
      {"no extension", {File(L"png", "abc")}, Refused("invalid-type")},
      {"content is not examined",
       {File(L"note.png", "not a picture")},
       Picture("image/png", "bm90IGEgcGljdHVyZQ==")},
      {"empty png", {File(L"empty.png", "")}, Picture("image/png", "")},
      {"missing", {Path(L"missing.png")}, Refused("read-failed")},
      {"a folder", {Path(L"x.png")}, Refused("read-failed")},
      {"locked against reading", {locked}, Refused("read-failed")},
      {"only the first path",
       {File(L"first.jpg", "a"), File(L"second.txt", "b")},
       Picture("image/jpeg", "YQ==")},
      {"Turkish name", {File(L"fotoğraf.png", "abc")}, Picture("image/png", "YWJj")},
  };
  for (const Case& c : cases) {
    // Each case opens a fresh dialog, since the previous one closed when Choose answered it.
    const std::string answer = Choose(Pick(), c.paths);
    if (c.answer == "limit") {
      // 1.5 MiB is 2 MiB of Base64.
      const std::string prefix = R"({"dataUrl":"data:image/png;base64,)";
      // 1572864 bytes make 2097152 Base64 characters, four for every three bytes, with no padding
      // because the count divides by three.
      EXPECT_EQ(answer.size(), prefix.size() + 2097152 + std::string(R"(","ok":true})").size())
          << c.name;
      EXPECT_EQ(answer.substr(0, prefix.size() + 4), prefix + "UFBQ") << c.name;
    } else {
      EXPECT_EQ(answer, c.answer) << c.name;
    }
    // No answer tells the page where the file lies.
    EXPECT_EQ(answer.find("tavrin-image-pick"), std::string::npos) << c.name;
  }
}

// The second query is answered with cancelled at once, while the first dialog stays open and its
// query unanswered.
TEST_F(ProfileImageActionTest, ASecondPickWhileTheDialogIsOpenIsCancelledAtOnce) {
  const cef_test::QueryId first = Pick();
  const cef_test::QueryId second = Pick();
  EXPECT_EQ(DialogsOpened(ui()), 1u);
  const std::vector<cef_test::QueryAnswer> second_answers = cef_test::GetAnswers(second);
  ASSERT_EQ(second_answers.size(), 1u);
  EXPECT_EQ(second_answers[0].response.ToString(), Refused("cancelled"));
  EXPECT_TRUE(cef_test::GetAnswers(first).empty());

  // The open dialog answers the first query.
  EXPECT_EQ(Choose(first, {File(L"a.png", "abc")}), Picture("image/png", "YWJj"));
  // Closed, it lets the next pick open another.
  const cef_test::QueryId third = Pick();
  EXPECT_EQ(DialogsOpened(ui()), 2u);
  EXPECT_EQ(Choose(third, {}), Refused("cancelled"));
}

TEST_F(ProfileImageActionTest, OnlyTheInterfacePageMayPick) {
  // A tab browser sends the same query and is refused before any dialog opens.
  ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://tab.example/", true));
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> tab = process_.TabBrowser("t1");
  ASSERT_TRUE(tab);
  EXPECT_EQ(Ask(tab, kRequest), "403 Tavrin native bridge is UI-only.");
  EXPECT_EQ(DialogsOpened(tab), 0u);
}

}  // namespace
