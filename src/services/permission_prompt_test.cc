/*
 * Exercises the bridge's permission prompts through the PermissionsTest fixture. In these tests
 * answer_ is the reply each box gives, questions_ collects every box shown with its owner and
 * text, and Decisions() and OnDisk() expose the remembered map in memory and in the site
 * permissions file. The cases cover which answers are remembered and per kind, which browsers may
 * be asked at all, and prompts arriving while a box is open. They also cover answers that arrive
 * after the tab or main window has gone, and decisions loaded from an earlier run.
 */
#include <gtest/gtest.h>

#include <utility>

#include "include/cef_permission_handler.h"
#include "services/permissions_test_support.h"

namespace {

constexpr uint32_t kGeolocation = CEF_PERMISSION_TYPE_GEOLOCATION;
constexpr uint32_t kNotifications = CEF_PERMISSION_TYPE_NOTIFICATIONS;

using PermissionPromptTest = PermissionsTest;

TEST_F(PermissionPromptTest, YesAllowsAndIsRememberedOnDisk) {
  answer_ = IDYES;
  auto first = Prompt("https://maps.example", kGeolocation | kNotifications);
  ASSERT_TRUE(first->handled);
  EXPECT_EQ(first->result, CEF_PERMISSION_RESULT_ACCEPT);
  // Both kinds are named in a single box, owned by the main window.
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].owner, process_.window_handle());
  EXPECT_EQ(questions_[0].text,
            L"https://maps.example\n\nBu site konumunu kullanmak ve bildirim göndermek "
            L"istiyor.\n\nYalnızca güvendiğiniz sitelere izin verin.");
  // One box names both kinds; its answer is kept for each.
  const SitePermissionMap expected = {{"https://maps.example|geolocation", "allow"},
                                      {"https://maps.example|notifications", "allow"}};
  EXPECT_EQ(Decisions(), expected);
  EXPECT_EQ(OnDisk(), expected);

  for (const uint32_t permissions : {kGeolocation, kNotifications}) {
    EXPECT_EQ(Prompt("https://maps.example", permissions)->result, CEF_PERMISSION_RESULT_ACCEPT);
  }
  // Each kind is now answered from memory on its own; the count staying at 1 shows no second box
  // was shown.
  EXPECT_EQ(questions_.size(), 1u);
}

TEST_F(PermissionPromptTest, NoDeniesAndTheNextPromptIsDeniedWithoutABox) {
  answer_ = IDNO;
  EXPECT_EQ(Prompt("https://a.example", kNotifications)->result, CEF_PERMISSION_RESULT_DENY);
  EXPECT_EQ(OnDisk(), (SitePermissionMap{{"https://a.example|notifications", "deny"}}));

  answer_ = IDYES;
  // Although the box would now say yes, the remembered deny wins without asking.
  EXPECT_EQ(Prompt("https://a.example", kNotifications)->result, CEF_PERMISSION_RESULT_DENY);
  EXPECT_EQ(questions_.size(), 1u);
  // Another kind, or the origin written otherwise, is asked anew: the
  // prompt's origin is taken exactly as the runtime gives it.
  EXPECT_EQ(Prompt("https://a.example", kGeolocation)->result, CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(Prompt("https://A.example", kNotifications)->result, CEF_PERMISSION_RESULT_ACCEPT);
  // The three boxes are the first notifications prompt, geolocation and the capitalised origin.
  // The repeated notifications prompt was settled from memory.
  EXPECT_EQ(questions_.size(), 3u);
  // The capitalised origin is stored under its own key, beside the lower-case deny.
  EXPECT_EQ(Decisions().at("https://A.example|notifications"), "allow");
}

// An answer about one kind grants nothing else: a prompt that adds a kind
// asks about that kind, and a refused kind refuses the whole prompt.
TEST_F(PermissionPromptTest, EachKindOfAPromptIsDecidedOnItsOwn) {
  constexpr uint32_t kCamera = CEF_PERMISSION_TYPE_CAMERA_STREAM;
  constexpr uint32_t kMicrophone = CEF_PERMISSION_TYPE_MIC_STREAM;
  constexpr uint32_t kUnknown = CEF_PERMISSION_TYPE_KEYBOARD_LOCK;
  constexpr char kSite[] = "https://call.example";
  // Builds the origin|kind keys of this site.
  const auto key = [&](const char* kind) { return std::string(kSite) + "|" + kind; };
  const struct {
    const char* name;
    SitePermissionMap before;
    uint32_t permissions;
    int answer;
    const wchar_t* asked;  // what the box says the site wants; null: no box
    cef_permission_request_result_t result;
    SitePermissionMap after;
  } cases[] = {
      {"camera allowed, then camera and microphone: yes",
       {{key("camera"), "allow"}},
       kCamera | kMicrophone,
       IDYES,
       L"mikrofon kullanmak",
       CEF_PERMISSION_RESULT_ACCEPT,
       {{key("camera"), "allow"}, {key("microphone"), "allow"}}},
      {"camera allowed, then camera and microphone: no",
       {{key("camera"), "allow"}},
       kCamera | kMicrophone,
       IDNO,
       L"mikrofon kullanmak",
       CEF_PERMISSION_RESULT_DENY,
       {{key("camera"), "allow"}, {key("microphone"), "deny"}}},
      {"both allowed",
       {{key("camera"), "allow"}, {key("microphone"), "allow"}},
       kCamera | kMicrophone,
       IDNO,
       nullptr,
       CEF_PERMISSION_RESULT_ACCEPT,
       {{key("camera"), "allow"}, {key("microphone"), "allow"}}},
      {"one of them refused",
       {{key("camera"), "allow"}, {key("microphone"), "deny"}},
       kCamera | kMicrophone,
       IDYES,
       nullptr,
       CEF_PERMISSION_RESULT_DENY,
       {{key("camera"), "allow"}, {key("microphone"), "deny"}}},
      {"a refused kind beside undecided ones",
       {{key("microphone"), "deny"}},
       kGeolocation | kCamera | kMicrophone,
       IDYES,
       nullptr,
       CEF_PERMISSION_RESULT_DENY,
       {{key("microphone"), "deny"}}},
      {"three kinds, one of them unknown",
       {},
       kGeolocation | kNotifications | kUnknown,
       IDYES,
       L"konumunu kullanmak, bildirim göndermek ve bu izni kullanmak",
       CEF_PERMISSION_RESULT_ACCEPT,
       {{key("geolocation"), "allow"}, {key("notifications"), "allow"}, {key("other"), "allow"}}},
      {"only the undecided kinds are named",
       {{key("notifications"), "allow"}},
       kGeolocation | kNotifications | kCamera,
       IDNO,
       L"konumunu kullanmak ve kamera kullanmak",
       CEF_PERMISSION_RESULT_DENY,
       {{key("camera"), "deny"}, {key("geolocation"), "deny"}, {key("notifications"), "allow"}}},
  };
  // In "a refused kind beside undecided ones", the remembered microphone deny refuses the whole
  // prompt before any box, so geolocation and camera stay undecided.
  for (const auto& c : cases) {
    // Each case starts from its own map. questions_ is cleared so the box count belongs to this
    // case alone.
    Decisions() = c.before;
    questions_.clear();
    answer_ = c.answer;
    EXPECT_EQ(Prompt(kSite, c.permissions)->result, c.result) << c.name;
    // A box must name only the undecided kinds, and its answer must also reach the file.
    if (c.asked) {
      ASSERT_EQ(questions_.size(), 1u) << c.name;
      EXPECT_EQ(questions_[0].text, std::wstring(L"https://call.example\n\nBu site ") + c.asked +
                                        L" istiyor.\n\nYalnızca güvendiğiniz sitelere izin verin.")
          << c.name;
      EXPECT_EQ(OnDisk(), c.after) << c.name;
    } else {
      // A prompt settled entirely by remembered decisions shows no box, whatever answer_ says.
      EXPECT_TRUE(questions_.empty()) << c.name;
    }
    // Memory must match after both with and without a box.
    EXPECT_EQ(Decisions(), c.after) << c.name;
  }
}

// The box names no tab: a background tab's prompt would pass for the page
// the user is looking at.
TEST_F(PermissionPromptTest, OnlyTheActiveTabIsAskedAbout) {
  // This tab is not the active one; it becomes "t2", which is activated below.
  CefRefPtr<CefBrowser> background = OpenBackgroundTab("https://back.example/");
  ASSERT_TRUE(background);
  Decisions()["https://known.example|geolocation"] = "allow";
  answer_ = IDYES;
  for (const char* origin : {"https://back.example", "https://known.example"}) {
    // Even a remembered allow is refused for an inactive tab.
    auto answer = Prompt(origin, kGeolocation, background);
    EXPECT_TRUE(answer->handled);
    EXPECT_EQ(answer->result, CEF_PERMISSION_RESULT_DENY) << origin;
  }
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(Decisions(), (SitePermissionMap{{"https://known.example|geolocation", "allow"}}));
  // The refusals are neither remembered nor written; no file is even created.
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / kSitePermissionsFileName));

  // Once shown, the same tab is asked.
  handler().SetActiveTab("t2");
  // Once active, back.example is asked once and known.example is allowed from memory, so exactly
  // one box is shown.
  EXPECT_EQ(Prompt("https://back.example", kGeolocation, background)->result,
            CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(Prompt("https://known.example", kGeolocation, background)->result,
            CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(questions_.size(), 1u);
}

// The UI browser and a popover page are not tabs. Prompts from them are denied without a box, and
// nothing is saved.
TEST_F(PermissionPromptTest, OnlyTabsAreAskedAbout) {
  answer_ = IDYES;
  CefRefPtr<CefBrowser> popover = BridgeTestPeer::ShowPopoverPage(handler(), "ai");
  for (CefRefPtr<CefBrowser> browser : {ui(), popover}) {
    auto answer = Prompt("https://a.example", kGeolocation, browser);
    EXPECT_TRUE(answer->handled);
    EXPECT_EQ(answer->result, CEF_PERMISSION_RESULT_DENY);
  }
  EXPECT_TRUE(questions_.empty());
  EXPECT_TRUE(Decisions().empty());
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / kSitePermissionsFileName));
}

TEST_F(PermissionPromptTest, OnlyARealYesOrNoIsRemembered) {
  // 0: no box could be shown; IDCANCEL: the box was closed.
  for (const int result : {0, IDCANCEL, IDOK}) {
    answer_ = result;
    EXPECT_EQ(Prompt("https://a.example", kGeolocation)->result, CEF_PERMISSION_RESULT_DENY)
        << result;
  }
  // Every answer other than IDYES or IDNO denies only that prompt. The next prompt asks again,
  // which gives three boxes.
  EXPECT_EQ(questions_.size(), 3u);
  EXPECT_TRUE(Decisions().empty());
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / kSitePermissionsFileName));
}

TEST_F(PermissionPromptTest, APromptWhileTheBoxIsOpenIsDeniedWithoutASecondBox) {
  Decisions()["https://known.example|geolocation"] = "allow";
  // These hold the answers to prompts raised while the first box is open.
  std::shared_ptr<const cef_test::PermissionPromptAnswer> nested;
  std::shared_ptr<const cef_test::PermissionPromptAnswer> known;
  bool asked_before = false;
  while_asked_ = [&] {
    // Runs only for the first box, so the later b.example prompt, which shows its own box, does
    // not raise nested prompts again.
    if (std::exchange(asked_before, true)) return;
    nested = Prompt("https://b.example", kNotifications);
    known = Prompt("https://known.example", kGeolocation);
  };
  answer_ = IDYES;
  EXPECT_EQ(Prompt("https://a.example", kGeolocation)->result, CEF_PERMISSION_RESULT_ACCEPT);
  ASSERT_TRUE(nested && known);
  EXPECT_EQ(nested->result, CEF_PERMISSION_RESULT_DENY);
  // A remembered decision still applies while a box is open. Only a prompt needing a second box is
  // denied, and that refusal is not remembered.
  EXPECT_EQ(known->result, CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_EQ(Decisions(), (SitePermissionMap{{"https://a.example|geolocation", "allow"},
                                            {"https://known.example|geolocation", "allow"}}));

  // Once the box has gone, that site is asked again.
  EXPECT_EQ(Prompt("https://b.example", kNotifications)->result, CEF_PERMISSION_RESULT_ACCEPT);
  // This is the second box ever shown.
  EXPECT_EQ(questions_.size(), 2u);
}

TEST_F(PermissionPromptTest, AnAnswerForATabThatClosedMeanwhileDecidesNothing) {
  // Closes the prompting tab while its box is still open.
  while_asked_ = [&] {
    handler().CloseTab("t1");
    TestBrowserProcess::RunTasks();
  };
  answer_ = IDYES;
  // The yes comes back for a tab that no longer exists, so the prompt is denied and nothing is
  // recorded.
  EXPECT_EQ(Prompt("https://a.example", kGeolocation)->result, CEF_PERMISSION_RESULT_DENY);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_TRUE(process_.TabBrowser("t1") == nullptr);
  EXPECT_TRUE(Decisions().empty());
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / kSitePermissionsFileName));
}

TEST_F(PermissionPromptTest, AnAnswerAfterTheMainWindowWentDecidesNothing) {
  CefRefPtr<CefWindow> window = process_.window();
  // Clears the main window while the box is open, so the later No must not be stored.
  while_asked_ = [&] { PopoverTestPeer::SetMainWindow(handler(), nullptr); };
  answer_ = IDNO;
  EXPECT_EQ(Prompt("https://a.example", kGeolocation)->result, CEF_PERMISSION_RESULT_DENY);
  PopoverTestPeer::SetMainWindow(handler(), window);
  EXPECT_TRUE(Decisions().empty());
}

// Decisions of an earlier run apply without asking.
class RememberedPromptTest : public PermissionsTest {
 protected:
  void PrepareProfile() override {
    std::filesystem::create_directories(profile_folder_);
    // Two real decisions and one value, "maybe", that is neither allow nor deny.
    TestFolder::Write(profile_folder_ / kSitePermissionsFileName,
                      R"({"https://a.example|geolocation":"allow",
                          "https://b.example|geolocation":"deny",
                          "https://c.example|geolocation":"maybe"})");
  }
};

TEST_F(RememberedPromptTest, DecisionsOfTheFileApplyWithoutABox) {
  answer_ = IDYES;
  // The allow and deny from the file settle their prompts without a box.
  EXPECT_EQ(Prompt("https://a.example", kGeolocation)->result, CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(Prompt("https://b.example", kGeolocation)->result, CEF_PERMISSION_RESULT_DENY);
  EXPECT_TRUE(questions_.empty());
  // A value that is no decision was skipped, so that site is asked, and the
  // next save leaves the bad value out.
  EXPECT_EQ(Prompt("https://c.example", kGeolocation)->result, CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(questions_.size(), 1u);
  // The rewritten file holds c.example's new answer in place of the unreadable value.
  EXPECT_EQ(OnDisk(), (SitePermissionMap{{"https://a.example|geolocation", "allow"},
                                         {"https://b.example|geolocation", "deny"},
                                         {"https://c.example|geolocation", "allow"}}));
}

}  // namespace
