/*
 * Checks the helpers without a browser. It covers which choices a request gets from given found
 * devices, the cap of twelve per kind, and the language of the default labels. It also covers the
 * entry mapping and chooser heights, the camera-and-screen rule, and the check and masking applied
 * to an allow.
 */
#include "services/media_device_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/cef_permission_handler.h"

namespace {

constexpr uint32_t kAudio = CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE;
constexpr uint32_t kVideo = CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
constexpr uint32_t kDesktopAudio = CEF_MEDIA_PERMISSION_DESKTOP_AUDIO_CAPTURE;
constexpr uint32_t kDesktopVideo = CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE;

std::vector<MediaDeviceInfo> Devices(const std::string& kind, int count) {
  std::vector<MediaDeviceInfo> devices;
  for (int i = 1; i <= count; ++i) {
    // Ids camera-id-1 up to camera-id-N; a count of 0 gives none.
    devices.push_back({kind + "-id-" + std::to_string(i), kind + " " + std::to_string(i), kind});
  }
  return devices;
}

// "id kind" of each choice, in order.
std::vector<std::string> Describe(const std::vector<MediaDeviceInfo>& devices) {
  std::vector<std::string> lines;
  for (const auto& device : devices) lines.push_back(device.id + " " + device.kind);
  return lines;
}

TEST(MediaDeviceChoicesTest, ChoicesByRequestAndFoundDevices) {
  const struct {
    const char* name;
    uint32_t requested;
    int cameras;
    int microphones;
    std::vector<std::string> choices;
  } cases[] = {
      {"no camera found", kVideo, 0, 2, {"default camera"}},
      {"two cameras, no default", kVideo, 2, 2, {"camera-id-1 camera", "camera-id-2 camera"}},
      {"both, cameras first",
       kVideo | kAudio,
       2,
       2,
       {"camera-id-1 camera", "camera-id-2 camera", "microphone-id-1 microphone",
        "microphone-id-2 microphone"}},
      {"both, none found", kVideo | kAudio, 0, 0, {"default camera", "default microphone"}},
      {"microphone only", kAudio, 2, 0, {"default microphone"}},
      {"screen only", kDesktopVideo, 2, 2, {"default screen"}},
      {"screen with its sound", kDesktopVideo | kDesktopAudio, 0, 0, {"default screen"}},
      {"microphone and screen",
       kAudio | kDesktopVideo,
       0,
       1,
       {"microphone-id-1 microphone", "default screen"}},
      {"nothing known", 0x100, 2, 2, {}},
      {"nothing", 0, 2, 2, {}},
  };
  // Found but unrequested devices never appear. Two microphones are dropped for a video request,
  // and two cameras give only the default microphone for an audio one. Bits 0 and 0x100 give an
  // empty list.
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(BuildMediaDeviceChoices(c.requested, Devices("camera", c.cameras),
                                               Devices("microphone", c.microphones), true)),
              c.choices)
        << c.name;
  }
}

TEST(MediaDeviceChoicesTest, AtMostTwelveOfEachKind) {
  const std::vector<MediaDeviceInfo> choices = BuildMediaDeviceChoices(
      kVideo | kAudio, Devices("camera", 13), Devices("microphone", 13), false);
  // Twelve of each are kept: indexes 0 to 11 are cameras and 12 to 23 are microphones.
  ASSERT_EQ(choices.size(), 24u);
  EXPECT_EQ(choices[11].id, "camera-id-12");
  EXPECT_EQ(choices[12].id, "microphone-id-1");
  EXPECT_EQ(choices[23].id, "microphone-id-12");
}

TEST(MediaDeviceChoicesTest, DefaultEntriesSpeakTheInterfaceLanguage) {
  const uint32_t all = kVideo | kAudio | kDesktopVideo;
  // With empty device lists all three fallback entries appear, camera, then microphone, then
  // screen.
  std::vector<std::string> english;
  for (const auto& choice : BuildMediaDeviceChoices(all, {}, {}, true))
    english.push_back(choice.label);
  EXPECT_EQ(english,
            (std::vector<std::string>{"Windows default camera", "Windows default microphone",
                                      "Windows screen and window picker"}));
  std::vector<std::string> turkish;
  for (const auto& choice : BuildMediaDeviceChoices(all, {}, {}, false))
    turkish.push_back(choice.label);
  EXPECT_EQ(turkish,
            (std::vector<std::string>{"Windows varsayılan kamerası", "Windows varsayılan mikrofonu",
                                      "Windows ekran ve pencere seçici"}));
}

TEST(MediaDeviceChoicesTest, EntriesAndHeights) {
  const std::vector<AddressSuggestion> entries =
      DeviceChooserEntries({{"cam-1", "Front <camera>", "camera"},
                            {"mic-1", "Headset", "microphone"},
                            {"default", "Picker", "screen"}});
  ASSERT_EQ(entries.size(), 3u);
  // The label passes to the title unchanged, angle brackets included.
  EXPECT_EQ(entries[0].title, "Front <camera>");
  EXPECT_EQ(entries[0].url, "cam-1");
  EXPECT_EQ(entries[0].kind, "camera");
  EXPECT_EQ(entries[0].icon, "◉");
  EXPECT_EQ(entries[1].icon, "◎");
  EXPECT_EQ(entries[2].icon, "▣");

  const struct {
    size_t devices;
    int height;
  } heights[] = {{0, 220}, {1, 220}, {2, 258},  {3, 300},
                 {7, 468}, {8, 470}, {24, 470}, {SIZE_MAX, 470}};
  // Seven entries give 42 × 7 + 174 = 468, eight give 510, cut to 470. SIZE_MAX is capped at 11
  // rows before the arithmetic.
  for (const auto& h : heights) {
    const CefRect bounds = DeviceChooserBounds(h.devices);
    EXPECT_EQ(bounds.height, h.height) << h.devices;
    EXPECT_EQ(bounds.x, 16);
    EXPECT_EQ(bounds.y, 118);
    EXPECT_EQ(bounds.width, 420);
  }
}

TEST(MediaDeviceChoicesTest, CameraAndScreenCannotBeChosenTogether) {
  // Video with any desktop bit is refused; audio with the screen is not.
  EXPECT_TRUE(AsksCameraAndScreen(kVideo | kDesktopVideo));
  EXPECT_TRUE(AsksCameraAndScreen(kVideo | kDesktopAudio));
  EXPECT_TRUE(AsksCameraAndScreen(kVideo | kAudio | kDesktopVideo | kDesktopAudio));
  EXPECT_FALSE(AsksCameraAndScreen(kAudio | kDesktopVideo));
  EXPECT_FALSE(AsksCameraAndScreen(kVideo | kAudio));
  EXPECT_FALSE(AsksCameraAndScreen(kDesktopVideo | kDesktopAudio));
}

TEST(MediaDeviceChoicesTest, AnAllowNamesOfferedDevicesAndGrantsWhatWasShown) {
  PendingMediaRequest request;
  // Only requestedMedia changes between cases. Offered are two cameras, the fallback microphone
  // with id default, and the screen.
  request.devices = {{"cam-1", "Front", "camera"},
                     {"cam-2", "Back", "camera"},
                     {"default", "Windows default microphone", "microphone"},
                     {"default", "Picker", "screen"}};
  const struct {
    uint32_t requested;
    const char* audio;
    const char* video;
    bool offered;
  } cases[] = {
      {kVideo, "", "cam-2", true},
      {kVideo, "", "cam-3", false},
      {kVideo, "", "", false},
      {kVideo, "cam-2", "default", false},  // a microphone's id, or another kind's
      {kAudio, "default", "anything", true},
      {kAudio, "cam-1", "", false},
      {kAudio | kVideo, "default", "cam-1", true},
      {kAudio | kVideo, "default", "", false},
      {kDesktopVideo, "", "", true},  // the screen needs no id
      {kDesktopVideo | kAudio, "default", "whatever", true},
  };
  for (const auto& c : cases) {
    request.requestedMedia = c.requested;
    // Unrequested groups are not checked, so the audio-only cases pass with any video id. cam-2 as
    // the audio id fails because its kind is camera.
    EXPECT_EQ(ChosenDevicesOffered(request, c.audio, c.video), c.offered)
        << c.requested << " " << c.audio << " " << c.video;
  }

  EXPECT_EQ(GrantedMediaBits(kVideo | kAudio), kVideo | kAudio);
  EXPECT_EQ(GrantedMediaBits(kAudio | kDesktopVideo | kDesktopAudio),
            kAudio | kDesktopVideo | kDesktopAudio);
  // 0x10 and the top bit lie outside the four capture bits and are dropped.
  EXPECT_EQ(GrantedMediaBits(kVideo | 0x10 | 0x80000000u), kVideo);
}

}  // namespace
