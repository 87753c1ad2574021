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
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].owner, process_.window_handle());
  EXPECT_EQ(questions_[0].text,
            L"https://maps.example\n\nBu site konumunu kullanmak istiyor.\n\n"
            L"Yalnızca güvendiğiniz sitelere izin verin.");
  // One answer for the whole prompt, kept under its first kind only.
  const SitePermissionMap expected = {{"https://maps.example|geolocation", "allow"}};
  EXPECT_EQ(Decisions(), expected);
  EXPECT_EQ(OnDisk(), expected);

  auto again = Prompt("https://maps.example", kGeolocation);
  EXPECT_EQ(again->result, CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(questions_.size(), 1u);
}

TEST_F(PermissionPromptTest, NoDeniesAndTheNextPromptIsDeniedWithoutABox) {
  answer_ = IDNO;
  EXPECT_EQ(Prompt("https://a.example", kNotifications)->result, CEF_PERMISSION_RESULT_DENY);
  EXPECT_EQ(OnDisk(), (SitePermissionMap{{"https://a.example|notifications", "deny"}}));

  answer_ = IDYES;
  EXPECT_EQ(Prompt("https://a.example", kNotifications)->result, CEF_PERMISSION_RESULT_DENY);
  EXPECT_EQ(questions_.size(), 1u);
  // Another kind, or the origin written otherwise, is asked anew: the
  // prompt's origin is taken exactly as the runtime gives it.
  EXPECT_EQ(Prompt("https://a.example", kGeolocation)->result, CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(Prompt("https://A.example", kNotifications)->result, CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(questions_.size(), 3u);
  EXPECT_EQ(Decisions().at("https://A.example|notifications"), "allow");
}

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
  EXPECT_EQ(questions_.size(), 3u);
  EXPECT_TRUE(Decisions().empty());
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / kSitePermissionsFileName));
}

TEST_F(PermissionPromptTest, APromptWhileTheBoxIsOpenIsDeniedWithoutASecondBox) {
  Decisions()["https://known.example|geolocation"] = "allow";
  std::shared_ptr<const cef_test::PermissionPromptAnswer> nested;
  std::shared_ptr<const cef_test::PermissionPromptAnswer> known;
  bool asked_before = false;
  while_asked_ = [&] {
    if (std::exchange(asked_before, true)) return;
    nested = Prompt("https://b.example", kNotifications);
    known = Prompt("https://known.example", kGeolocation);
  };
  answer_ = IDYES;
  EXPECT_EQ(Prompt("https://a.example", kGeolocation)->result, CEF_PERMISSION_RESULT_ACCEPT);
  ASSERT_TRUE(nested && known);
  EXPECT_EQ(nested->result, CEF_PERMISSION_RESULT_DENY);
  EXPECT_EQ(known->result, CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_EQ(Decisions(), (SitePermissionMap{{"https://a.example|geolocation", "allow"},
                                            {"https://known.example|geolocation", "allow"}}));

  // Once the box has gone, that site is asked again.
  EXPECT_EQ(Prompt("https://b.example", kNotifications)->result, CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(questions_.size(), 2u);
}

TEST_F(PermissionPromptTest, AnAnswerForATabThatClosedMeanwhileDecidesNothing) {
  while_asked_ = [&] {
    handler().CloseTab("t1");
    TestBrowserProcess::RunTasks();
  };
  answer_ = IDYES;
  EXPECT_EQ(Prompt("https://a.example", kGeolocation)->result, CEF_PERMISSION_RESULT_DENY);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_TRUE(process_.TabBrowser("t1") == nullptr);
  EXPECT_TRUE(Decisions().empty());
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / kSitePermissionsFileName));
}

TEST_F(PermissionPromptTest, AnAnswerAfterTheMainWindowWentDecidesNothing) {
  CefRefPtr<CefWindow> window = process_.window();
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
    TestFolder::Write(profile_folder_ / kSitePermissionsFileName,
                      R"({"https://a.example|geolocation":"allow",
                          "https://b.example|geolocation":"deny",
                          "https://c.example|geolocation":"maybe"})");
  }
};

TEST_F(RememberedPromptTest, DecisionsOfTheFileApplyWithoutABox) {
  answer_ = IDYES;
  EXPECT_EQ(Prompt("https://a.example", kGeolocation)->result, CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(Prompt("https://b.example", kGeolocation)->result, CEF_PERMISSION_RESULT_DENY);
  EXPECT_TRUE(questions_.empty());
  // A value that is no decision was skipped, so that site is asked, and the
  // next save leaves the bad value out.
  EXPECT_EQ(Prompt("https://c.example", kGeolocation)->result, CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_EQ(OnDisk(), (SitePermissionMap{{"https://a.example|geolocation", "allow"},
                                         {"https://b.example|geolocation", "deny"},
                                         {"https://c.example|geolocation", "allow"}}));
}

}  // namespace
