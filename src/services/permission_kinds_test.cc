#include "services/permission_kinds.h"

#include <gtest/gtest.h>

#include "include/cef_permission_handler.h"

namespace {

TEST(PermissionKindsTest, KindFromFlags) {
  constexpr uint32_t kAudio = CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE;
  constexpr uint32_t kVideo = CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
  constexpr uint32_t kDesktopAudio = CEF_MEDIA_PERMISSION_DESKTOP_AUDIO_CAPTURE;
  constexpr uint32_t kDesktopVideo = CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE;
  const struct {
    uint32_t flags;
    bool media;
    const char* kind;
  } cases[] = {
      // Media requests: the two device bits decide; anything else is screen.
      {kAudio | kVideo, true, "camera-microphone"},
      {kAudio, true, "microphone"},
      {kAudio | kDesktopVideo, true, "microphone"},
      {kVideo, true, "camera"},
      {kVideo | kDesktopAudio | 0x100, true, "camera"},
      {kDesktopAudio | kDesktopVideo, true, "screen-capture"},
      {kDesktopVideo, true, "screen-capture"},
      {0, true, "screen-capture"},
      {0x100, true, "screen-capture"},
      // Prompts: the first bit of the order decides, whatever else is set.
      {CEF_PERMISSION_TYPE_GEOLOCATION | CEF_PERMISSION_TYPE_NOTIFICATIONS, false, "geolocation"},
      {CEF_PERMISSION_TYPE_NOTIFICATIONS | CEF_PERMISSION_TYPE_CLIPBOARD, false, "notifications"},
      {CEF_PERMISSION_TYPE_CLIPBOARD | CEF_PERMISSION_TYPE_MIDI_SYSEX, false, "clipboard-read"},
      {CEF_PERMISSION_TYPE_MIDI_SYSEX | CEF_PERMISSION_TYPE_POINTER_LOCK, false, "midi-sysex"},
      {CEF_PERMISSION_TYPE_POINTER_LOCK | CEF_PERMISSION_TYPE_CAMERA_STREAM, false, "pointer-lock"},
      {CEF_PERMISSION_TYPE_CAMERA_STREAM | CEF_PERMISSION_TYPE_MIC_STREAM, false, "camera"},
      {CEF_PERMISSION_TYPE_MIC_STREAM | CEF_PERMISSION_TYPE_FILE_SYSTEM_ACCESS, false,
       "microphone"},
      {CEF_PERMISSION_TYPE_FILE_SYSTEM_ACCESS | CEF_PERMISSION_TYPE_LOCAL_NETWORK, false,
       "file-system"},
      {CEF_PERMISSION_TYPE_LOCAL_NETWORK | CEF_PERMISSION_TYPE_KEYBOARD_LOCK, false,
       "local-network"},
      // Bits outside the order, or none, are "other"; the media bits mean
      // nothing to a prompt.
      {CEF_PERMISSION_TYPE_LOCAL_NETWORK_ACCESS | CEF_PERMISSION_TYPE_AR_SESSION, false, "other"},
      {kAudio | kVideo, false, "other"},
      {0x80000000u, false, "other"},
      {0, false, "other"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PermissionKindFromFlags(c.flags, c.media), c.kind)
        << std::hex << c.flags << (c.media ? " media" : " prompt");
  }
}

TEST(PermissionKindsTest, PromptTextNamesTheOriginAndWhatItWants) {
  EXPECT_EQ(PermissionPromptText("https://maps.example", "geolocation"),
            L"https://maps.example\n\nBu site konumunu kullanmak istiyor.\n\n"
            L"Yalnızca güvendiğiniz sitelere izin verin.");
  EXPECT_EQ(PermissionPromptText("https://a.example:8443", "camera-microphone"),
            L"https://a.example:8443\n\nBu site kamera ve mikrofon kullanmak istiyor.\n\n"
            L"Yalnızca güvendiğiniz sitelere izin verin.");
  EXPECT_EQ(PermissionPhrase("midi-sysex"), L"MIDI cihazlarına erişmek");
  EXPECT_EQ(PermissionPhrase("local-network"), L"yerel ağa erişmek");
  EXPECT_EQ(PermissionPhrase("other"), L"bu izni kullanmak");
  EXPECT_EQ(PermissionPhrase("Geolocation"), L"bu izni kullanmak");
}

}  // namespace
