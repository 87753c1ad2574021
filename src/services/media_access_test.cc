/*
 * Drives media requests end to end through a test browser process. RequestMedia raises a page's
 * request, and Respond sends the chooser page's answer as a bridge message. Each test then checks
 * what reached the callback (cancel, continue, granted bits, extra answers), the popover's kind,
 * token and bounds, the number of waiting requests, the decisions in memory and on disk, and the
 * capture preference calls. A manual clock runs the time-out only when a test advances it. A
 * derived fixture keeps the decisions file locked at start-up.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "common/scoped_handle.h"
#include "include/cef_permission_handler.h"
#include "include/test/cef_test_control.h"
#include "popover/popover_page_test_support.h"
#include "services/permissions_test_support.h"

namespace {

using Popover = PopoverTestPeer;

// Local names for the four capture bits; any other bit, such as 0x10 or 0x40, is unknown to the
// chooser.
constexpr uint32_t kAudio = CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE;
constexpr uint32_t kVideo = CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
constexpr uint32_t kDesktopAudio = CEF_MEDIA_PERMISSION_DESKTOP_AUDIO_CAPTURE;
constexpr uint32_t kDesktopVideo = CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE;

// The chooser page's reply to an answer the handler took, even one ending in a cancel. kExpired is
// the reply when no request waits under the token.
constexpr char kFixedOk[] = R"({"ok":true})";
constexpr char kExpired[] = "404 Media device request has expired.";

// Ids are camera-1 up to camera-N and labels are camera 1 up to camera N. A count of 0 gives an
// empty list, so the chooser falls back to the default entry.
std::vector<MediaDeviceInfo> Devices(const std::string& kind, int count) {
  std::vector<MediaDeviceInfo> devices;
  for (int i = 1; i <= count; ++i) {
    devices.push_back({kind + "-" + std::to_string(i), kind + " " + std::to_string(i), kind});
  }
  return devices;
}

// Ended exactly once, by a cancel.
void ExpectCancelledOnce(const cef_test::MediaAccessAnswer& answer) {
  EXPECT_TRUE(answer.handled);
  EXPECT_TRUE(answer.canceled);
  EXPECT_FALSE(answer.continued);
  // Zero ignored answers: no second Cancel or Continue followed the first.
  EXPECT_EQ(answer.ignored_answers, 0);
}

class MediaAccessTest : public PermissionsTest {
 protected:
  void SetUp() override {
    PermissionsTest::SetUp();
    // With the manual clock, delayed expiry tasks run only when a test calls AdvanceClock.
    cef_test::UseManualClock();
  }

  std::string Kind() { return Popover::Kind(handler()); }
  std::string Token() { return Popover::Token(handler()); }
  CefRect ChooserBounds() { return Popover::Overlay(handler())->GetBounds(); }
  size_t Pending() { return PermissionsTestPeer::MediaRequests(handler()).size(); }
  // One event per closed-popover notice to the interface page; a replaced chooser sends none.
  size_t ClosedEvents() { return process_.UiEvents("toolbar-popover-closed").size(); }
  // The chooser page answers.
  std::string Respond(const std::string& token, bool allow, const std::string& audio_id,
                      const std::string& video_id) {
    // Ids go into the JSON unescaped, so the tests use ids without quotes or backslashes.
    return Ask(Popover::Browser(handler()), R"({"action":"respondToDeviceSelection","token":")" +
                                                token + R"(","allow":)" +
                                                (allow ? "true" : "false") + R"(,"audioId":")" +
                                                audio_id + R"(","videoId":")" + video_id + R"("})");
  }
};

// Each case must be cancelled before devices are listed, leaving the open ai popover and the two
// seeded denies alone. The interface and popover pages have no tab, and null and ftp origins
// normalize to empty. The mixed-case origin with port and path matches the deny, video with either
// desktop bit is refused, and 0x10 yields no choices.
TEST_F(MediaAccessTest, RequestsThatCannotBeServedAreCancelledAtOnce) {
  Decisions()["https://denied.example|camera"] = "deny";
  Decisions()["https://other.example|microphone"] = "deny";
  CefRefPtr<CefBrowser> popover = BridgeTestPeer::ShowPopoverPage(handler(), "ai");
  const CefRefPtr<CefWindow> window = process_.window();
  const struct {
    const char* name;
    CefRefPtr<CefBrowser> browser;
    std::string origin;
    uint32_t requested;
    bool without_main_window;
  } cases[] = {
      {"the interface page", ui(), "https://a.example", kVideo, false},
      {"the popover page", popover, "https://a.example", kVideo, false},
      {"no origin", tab_, "", kVideo, false},
      {"an opaque origin", tab_, "null", kAudio, false},
      {"an ftp origin", tab_, "ftp://a.example", kAudio, false},
      {"no main window", tab_, "https://a.example", kVideo, true},
      {"a remembered deny", tab_, "https://DENIED.example:443/page", kVideo, false},
      {"a camera and the screen", tab_, "https://a.example", kVideo | kDesktopVideo, false},
      {"a camera and the screen's sound", tab_, "https://a.example",
       kVideo | kAudio | kDesktopAudio, false},
      {"nothing known", tab_, "https://a.example", 0x10, false},
  };
  for (const auto& c : cases) {
    // The main window is cleared only for its own case and restored right after.
    if (c.without_main_window) Popover::SetMainWindow(handler(), nullptr);
    auto answer = RequestMedia(c.origin, c.requested, c.browser);
    if (c.without_main_window) Popover::SetMainWindow(handler(), window);
    ExpectCancelledOnce(*answer);
    EXPECT_EQ(Pending(), 0u) << c.name;
    EXPECT_EQ(Kind(), "ai") << c.name;
  }
  // No case gets as far as listing cameras or microphones.
  EXPECT_EQ(camera_lists_ + microphone_lists_, 0);
  EXPECT_EQ(Decisions().size(), 2u);
}

// The chooser names no tab: a background tab's request would pass for the
// page the user is looking at.
TEST_F(MediaAccessTest, ARequestFromABackgroundTabIsCancelledAtOnce) {
  CefRefPtr<CefBrowser> background = OpenBackgroundTab("https://back.example/");
  ASSERT_TRUE(background);
  Decisions()["https://back.example|camera"] = "allow";
  auto shown = RequestMedia("https://a.example", kVideo);
  ASSERT_EQ(Token(), "media-1");
  // The shown request already listed cameras; resetting isolates the background requests.
  camera_lists_ = microphone_lists_ = 0;
  // Neither a remembered allow nor an unknown origin lets a background tab through.
  for (const char* origin : {"https://back.example", "https://new.example"}) {
    auto answer = RequestMedia(origin, kVideo, background);
    ExpectCancelledOnce(*answer);
  }
  // Nothing listed, nothing remembered, and the shown chooser waits on.
  EXPECT_EQ(camera_lists_ + microphone_lists_, 0);
  EXPECT_EQ(Decisions().size(), 1u);
  EXPECT_FALSE(shown->answered);
  EXPECT_EQ(Token(), "media-1");
  EXPECT_EQ(Pending(), 1u);

  // Once its tab is active the same request opens a chooser. The token is media-2 because the
  // cancelled requests took no number.
  handler().SetActiveTab("t2");
  RequestMedia("https://back.example", kVideo, background);
  EXPECT_EQ(Token(), "media-2");
}

TEST_F(MediaAccessTest, TheChooserOffersTheDevicesAndGrowsWithThem) {
  const struct {
    const char* name;
    uint32_t requested;
    int cameras;
    int microphones;
    size_t offered;
    int height;
  } cases[] = {
      {"no camera", kVideo, 0, 0, 1, 220},
      {"two cameras", kVideo, 2, 5, 2, 258},
      {"thirteen cameras", kVideo, 13, 0, 12, 470},
      {"camera and microphone", kVideo | kAudio, 2, 0, 3, 300},
      {"microphones and the screen", kAudio | kDesktopVideo, 13, 4, 5, 384},
      {"the screen", kDesktopVideo | kDesktopAudio, 2, 2, 1, 220},
  };
  int number = 0;
  for (const auto& c : cases) {
    // Five microphones with a video-only request checks that they are neither listed nor offered.
    cameras_ = Devices("camera", c.cameras);
    microphones_ = Devices("microphone", c.microphones);
    camera_lists_ = microphone_lists_ = 0;
    RequestMedia("https://a.example", c.requested);
    const std::string token = "media-" + std::to_string(++number);
    ASSERT_EQ(Kind(), "device-chooser") << c.name;
    EXPECT_EQ(Token(), token) << c.name;
    // Height is 42 per entry, at most 11 rows, plus 174, clamped to 220..470. One entry gives 216,
    // raised to 220; two cameras plus the default microphone give 300. Four microphones plus the
    // screen give 384; twelve kept cameras give 636, cut to 470.
    EXPECT_EQ(ChooserBounds(), CefRect(16, 118, 420, c.height)) << c.name;
    ASSERT_EQ(Pending(), 1u) << c.name;
    const PendingMediaRequest& request = PermissionsTestPeer::MediaRequests(handler()).at(token);
    EXPECT_EQ(request.devices.size(), c.offered) << c.name;
    EXPECT_EQ(request.origin, "https://a.example");
    // Devices are listed only for what was asked.
    EXPECT_EQ(camera_lists_, (c.requested & kVideo) ? 1 : 0) << c.name;
    EXPECT_EQ(microphone_lists_, (c.requested & kAudio) ? 1 : 0) << c.name;
  }
}

TEST_F(MediaAccessTest, TheChooserSpeaksTheInterfaceLanguageAndShowsTheOrigin) {
  // The chooser page is built from this theme and language.
  ASSERT_EQ(Ask(ui(), R"({"action":"setWindowTheme","theme":"dark","language":"en"})"), kOk);
  RequestMedia("https://Cam.Example:443/call?x=1", kVideo);
  const std::string page = PageOfDataUrl(Popover::PageUrl(handler()));
  EXPECT_NE(page.find("data-token='media-1'"), std::string::npos);
  // The origin appears normalized: lower-case host, no default port, no path or query.
  EXPECT_NE(page.find("https://cam.example</bdi></span><span> wants to use compatible devices."),
            std::string::npos);
  EXPECT_NE(page.find("value='default' checked"), std::string::npos);
  EXPECT_NE(page.find("Windows default camera"), std::string::npos);
  EXPECT_NE(page.find("class='dark pending'"), std::string::npos);
}

TEST_F(MediaAccessTest, AllowingWithOfferedDevicesGrantsSetsTheDefaultsAndRemembers) {
  cameras_ = Devices("camera", 2);
  microphones_ = Devices("microphone", 2);
  auto answer = RequestMedia("https://a.example", kVideo | kAudio);
  EXPECT_EQ(Respond("media-1", true, "microphone-2", "camera-2"), kFixedOk);
  EXPECT_TRUE(answer->continued);
  EXPECT_EQ(answer->allowed_permissions, kVideo | kAudio);
  // Each write comes after a CanSetPreference check, audio before video.
  EXPECT_EQ(PreferenceCalls(),
            (std::vector<std::string>{
                "CanSetPreference media.default_audio_capture_device",
                R"(SetPreference media.default_audio_capture_device "microphone-2")",
                "CanSetPreference media.default_video_capture_Device",
                R"(SetPreference media.default_video_capture_Device "camera-2")"}));
  EXPECT_EQ(OnDisk(), (SitePermissionMap{{"https://a.example|camera-microphone", "allow"}}));
  // The chooser closed and told the interface page; the request is over.
  EXPECT_EQ(Kind(), "");
  // Answering closes the chooser with one notice to the interface page.
  EXPECT_EQ(ClosedEvents(), 1u);
  EXPECT_EQ(Pending(), 0u);
  EXPECT_EQ(answer->ignored_answers, 0);

  // A remembered allow still lets the user choose.
  RequestMedia("https://a.example", kVideo | kAudio);
  // A remembered allow opens the chooser again, so devices are picked anew.
  EXPECT_EQ(Kind(), "device-chooser");
  EXPECT_EQ(Token(), "media-2");
}

TEST_F(MediaAccessTest, TheDefaultEntriesAndTheScreenGrantWithoutChangingTheDefaults) {
  auto camera = RequestMedia("https://a.example", kVideo | kAudio);
  // No devices were set up, so the fallback entries with id default are offered and this answer
  // names them.
  EXPECT_EQ(Respond("media-1", true, "default", "default"), kFixedOk);
  EXPECT_TRUE(camera->continued);
  EXPECT_EQ(camera->allowed_permissions, kVideo | kAudio);

  // The screen needs no id, so an empty audio id and any video id pass; 0x40 is unknown.
  auto screen = RequestMedia("https://a.example", kDesktopVideo | kDesktopAudio | 0x40);
  EXPECT_EQ(Respond("media-2", true, "", "anything"), kFixedOk);
  EXPECT_TRUE(screen->continued);
  // What the chooser showed, and no bit it did not.
  EXPECT_EQ(screen->allowed_permissions, kDesktopVideo | kDesktopAudio);
  // No preference call at all, not even for the default ids.
  EXPECT_TRUE(PreferenceCalls().empty());
  EXPECT_EQ(OnDisk(), (SitePermissionMap{{"https://a.example|camera-microphone", "allow"},
                                         {"https://a.example|screen-capture", "allow"}}));
}

TEST_F(MediaAccessTest, AnUnofferedDeviceCancelsAndRemembersNothing) {
  // Offered are camera-1, camera-2 and microphone-1. The cases name a third camera, a camera id as
  // the audio id, no audio id, and the default camera, which is not offered once real cameras
  // exist.
  cameras_ = Devices("camera", 2);
  microphones_ = Devices("microphone", 1);
  const struct {
    const char* audio;
    const char* video;
  } cases[] = {{"microphone-1", "camera-3"},
               {"camera-1", "camera-1"},
               {"", "camera-1"},
               {"microphone-1", "default"}};
  for (const auto& c : cases) {
    auto answer = RequestMedia("https://a.example", kVideo | kAudio);
    EXPECT_EQ(Respond(Token(), true, c.audio, c.video), kFixedOk);
    ExpectCancelledOnce(*answer);
    EXPECT_EQ(Kind(), "");
  }
  EXPECT_TRUE(Decisions().empty());
  EXPECT_TRUE(PreferenceCalls().empty());
}

TEST_F(MediaAccessTest, ARefusedPreferenceStillGrants) {
  cameras_ = Devices("camera", 1);
  // The refused CanSetPreference is the only call recorded, yet the grant goes on.
  cef_test::SetPreferenceRefused(TabContext(), "media.default_video_capture_Device", true);
  auto answer = RequestMedia("https://a.example", kVideo);
  EXPECT_EQ(Respond("media-1", true, "", "camera-1"), kFixedOk);
  EXPECT_TRUE(answer->continued);
  EXPECT_EQ(PreferenceCalls(),
            std::vector<std::string>{"CanSetPreference media.default_video_capture_Device"});
}

TEST_F(MediaAccessTest, DenyingIsRememberedAndRefusesTheNextRequestAtOnce) {
  auto answer = RequestMedia("https://a.example", kAudio);
  EXPECT_EQ(Respond("media-1", false, "default", ""), kFixedOk);
  ExpectCancelledOnce(*answer);
  EXPECT_EQ(OnDisk(), (SitePermissionMap{{"https://a.example|microphone", "deny"}}));

  // Another path of the same origin hits the stored deny, and microphones are not listed again.
  auto next = RequestMedia("https://a.example/other", kAudio);
  ExpectCancelledOnce(*next);
  EXPECT_EQ(Kind(), "");
  EXPECT_EQ(microphone_lists_, 1);
  // Another kind of the same site is asked.
  RequestMedia("https://a.example", kAudio | kVideo);
  // Video plus audio is a different kind from microphone, so the deny does not cover it.
  EXPECT_EQ(Kind(), "device-chooser");
}

TEST_F(MediaAccessTest, ANewRequestReplacesTheWaitingOne) {
  cameras_ = Devices("camera", 1);
  auto first = RequestMedia("https://a.example", kVideo);
  ASSERT_EQ(Token(), "media-1");
  // Three cameras make the second chooser 42 × 3 + 174 = 300 high.
  cameras_ = Devices("camera", 3);
  auto second = RequestMedia("https://b.example", kVideo);
  ExpectCancelledOnce(*first);
  EXPECT_FALSE(second->answered);
  EXPECT_EQ(Token(), "media-2");
  EXPECT_EQ(ChooserBounds().height, 300);
  EXPECT_NE(PageOfDataUrl(Popover::PageUrl(handler())).find("camera 3"), std::string::npos);
  // The first chooser went without telling the interface page.
  EXPECT_EQ(ClosedEvents(), 0u);
  EXPECT_EQ(Pending(), 1u);

  // The replaced request's answer gets kExpired and leaves the second chooser and the decisions
  // untouched.
  EXPECT_EQ(Respond("media-1", true, "", "camera-1"), kExpired);
  EXPECT_EQ(Kind(), "device-chooser");
  EXPECT_FALSE(second->answered);
  EXPECT_TRUE(Decisions().empty());
}

TEST_F(MediaAccessTest, AChooserLeftUnansweredExpiresAfterSixtySeconds) {
  auto answer = RequestMedia("https://a.example", kVideo);
  // 59999 ms is not enough; the time-out falls due at 60000.
  cef_test::AdvanceClock(59999);
  EXPECT_FALSE(answer->answered);
  EXPECT_EQ(Kind(), "device-chooser");
  cef_test::AdvanceClock(1);
  ExpectCancelledOnce(*answer);
  EXPECT_EQ(Kind(), "");
  EXPECT_EQ(ClosedEvents(), 1u);
  EXPECT_TRUE(Decisions().empty());
  EXPECT_EQ(Pending(), 0u);

  // The time-out of an answered request finds nothing, and leaves a later
  // chooser alone.
  auto answered = RequestMedia("https://a.example", kVideo);
  EXPECT_EQ(Respond("media-2", true, "", "default"), kFixedOk);
  auto waiting = RequestMedia("https://b.example", kVideo);
  // The time-outs of media-2 and media-3 both fall due now. Media-2's finds nothing, so it does
  // not close media-3's chooser.
  cef_test::AdvanceClock(60000);
  EXPECT_EQ(answered->ignored_answers, 0);
  ExpectCancelledOnce(*waiting);  // its own time-out
  // First expiry, answer to media-2, and media-3's expiry.
  EXPECT_EQ(ClosedEvents(), 3u);
}

TEST_F(MediaAccessTest, HidingTheChooserDeniesOnceAndRemembersNothing) {
  auto by_interface = RequestMedia("https://a.example", kVideo);
  EXPECT_EQ(Ask(ui(), R"({"action":"hideToolbarPopover"})"), kOk);
  ExpectCancelledOnce(*by_interface);
  EXPECT_EQ(Pending(), 0u);

  auto by_page = RequestMedia("https://a.example", kVideo);
  // The chooser page gets kFixedOk where the interface page got kOk.
  EXPECT_EQ(Ask(Popover::Browser(handler()), R"({"action":"hideToolbarPopover"})"), kFixedOk);
  ExpectCancelledOnce(*by_page);

  // Another popover takes the chooser's place.
  auto replaced = RequestMedia("https://a.example", kVideo);
  handler().ShowToolbarPopover("ai", CefRect(0, 0, 300, 300), false, "tr", {}, "", false);
  TestBrowserProcess::RunTasks();
  ExpectCancelledOnce(*replaced);

  // The chooser's page goes away on its own.
  auto closed = RequestMedia("https://a.example", kVideo);
  Popover::Browser(handler())->GetHost()->CloseBrowser(true);
  TestBrowserProcess::RunTasks();
  ExpectCancelledOnce(*closed);
  EXPECT_EQ(Kind(), "");

  EXPECT_TRUE(Decisions().empty());
  EXPECT_EQ(Pending(), 0u);
}

TEST_F(MediaAccessTest, ClosingTheRequestingTabCancelsOnceAndClosesItsChooser) {
  auto answer = RequestMedia("https://a.example", kVideo);
  handler().CloseTab("t1");
  TestBrowserProcess::RunTasks();
  ExpectCancelledOnce(*answer);
  EXPECT_EQ(Kind(), "");
  EXPECT_EQ(ClosedEvents(), 1u);
  EXPECT_TRUE(Decisions().empty());
}

TEST_F(MediaAccessTest, ARequestWhoseChooserCannotOpenIsCancelled) {
  // Once closing has begun no popover opens, while the tab still waits for
  // its forced close.
  cef_test::CloseWindowAsUser(process_.window());
  auto answer =
      cef_test::RequestMediaAccess(tab_, tab_->GetMainFrame(), "https://a.example", kVideo);
  ExpectCancelledOnce(*answer);
  EXPECT_EQ(Pending(), 0u);
  // Devices were listed, but the closing window kept the chooser from opening.
  EXPECT_EQ(camera_lists_, 1);
  tab_ = nullptr;
  EXPECT_TRUE(process_.RunLoopToEnd());
  closed_ = true;
}

TEST_F(MediaAccessTest, ClosingTheBrowserCancelsTheWaitingRequest) {
  auto answer = RequestMedia("https://a.example", kVideo);
  tab_ = nullptr;
  EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
  closed_ = true;
  ExpectCancelledOnce(*answer);
}

// Another program holds the decisions' file open without sharing at
// start-up, until the test lets it go.
class HeldDecisionsMediaAccessTest : public MediaAccessTest {
 protected:
  void PrepareProfile() override {
    std::filesystem::create_directories(profile_folder_);
    TestFolder::Write(profile_folder_ / kSitePermissionsFileName,
                      R"({"https://b.example|camera":"allow"})");
    // Share mode 0 keeps every other open out while held_ is open.
    held_.Reset(CreateFileW((profile_folder_ / kSitePermissionsFileName).c_str(), GENERIC_READ, 0,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held_);
  }
  void TearDown() override {
    held_.Close();
    MediaAccessTest::TearDown();
  }
  ScopedHandle held_;
};

TEST_F(HeldDecisionsMediaAccessTest, TheChoiceIsRememberedOnlyOnceTheFileIsRead) {
  auto answer = RequestMedia("https://a.example", kAudio);
  // While the file cannot be read, the deny is not stored and the file keeps only its own entry.
  EXPECT_EQ(Respond("media-1", false, "", ""), kFixedOk);
  ExpectCancelledOnce(*answer);
  EXPECT_TRUE(Decisions().empty());
  held_.Close();
  EXPECT_EQ(OnDisk(), (SitePermissionMap{{"https://b.example|camera", "allow"}}));

  // Asked again, and now remembered beside what the file held.
  RequestMedia("https://a.example", kAudio);
  ASSERT_EQ(Kind(), "device-chooser");
  // After the file is released, the deny is stored beside the entry the file held.
  EXPECT_EQ(Respond("media-2", false, "", ""), kFixedOk);
  EXPECT_EQ(OnDisk(), (SitePermissionMap{{"https://a.example|microphone", "deny"},
                                         {"https://b.example|camera", "allow"}}));
}

}  // namespace
