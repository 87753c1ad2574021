/*
 * Checks the pure mappings of the permission kinds code: the kind chosen from media bits, the
 * kinds split out of prompt bits in their fixed order, and the Turkish phrases and full prompt
 * text.
 */
#include "services/permission_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/cef_permission_handler.h"

namespace {

// Desktop bits and the extra 0x100 bit are mixed into several rows to show that only the two
// device bits change the result.
TEST(PermissionKindsTest, MediaKindFromFlags) {
  constexpr uint32_t kAudio = CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE;
  constexpr uint32_t kVideo = CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
  constexpr uint32_t kDesktopAudio = CEF_MEDIA_PERMISSION_DESKTOP_AUDIO_CAPTURE;
  constexpr uint32_t kDesktopVideo = CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE;
  const struct {
    uint32_t flags;
    const char* kind;
  } cases[] = {
      // The two device bits decide; anything else is screen.
      {kAudio | kVideo, "camera-microphone"},
      {kAudio, "microphone"},
      {kAudio | kDesktopVideo, "microphone"},
      {kVideo, "camera"},
      {kVideo | kDesktopAudio | 0x100, "camera"},
      {kDesktopAudio | kDesktopVideo, "screen-capture"},
      {kDesktopVideo, "screen-capture"},
      {0, "screen-capture"},
      {0x100, "screen-capture"},
  };
  for (const auto& c : cases) {
    // Printing the flags in hex identifies the failing row, since the rows carry no names.
    EXPECT_EQ(PermissionKindFromFlags(c.flags), c.kind) << std::hex << c.flags;
  }
}

// One row per recognised bit, then rows mixing bits to check ordering and the single trailing
// "other".
TEST(PermissionKindsTest, APromptAsksForTheKindOfEverySetBit) {
  using Kinds = std::vector<std::string>;
  const struct {
    uint32_t flags;
    Kinds kinds;
  } cases[] = {
      {CEF_PERMISSION_TYPE_GEOLOCATION, {"geolocation"}},
      {CEF_PERMISSION_TYPE_NOTIFICATIONS, {"notifications"}},
      {CEF_PERMISSION_TYPE_CLIPBOARD, {"clipboard-read"}},
      {CEF_PERMISSION_TYPE_MIDI_SYSEX, {"midi-sysex"}},
      {CEF_PERMISSION_TYPE_POINTER_LOCK, {"pointer-lock"}},
      {CEF_PERMISSION_TYPE_CAMERA_STREAM, {"camera"}},
      {CEF_PERMISSION_TYPE_MIC_STREAM, {"microphone"}},
      {CEF_PERMISSION_TYPE_FILE_SYSTEM_ACCESS, {"file-system"}},
      {CEF_PERMISSION_TYPE_LOCAL_NETWORK, {"local-network"}},
      // Several bits: each kind, in the fixed order whatever the bits' order.
      {CEF_PERMISSION_TYPE_MIC_STREAM | CEF_PERMISSION_TYPE_CAMERA_STREAM,
       {"camera", "microphone"}},
      {CEF_PERMISSION_TYPE_LOCAL_NETWORK | CEF_PERMISSION_TYPE_CLIPBOARD |
           CEF_PERMISSION_TYPE_GEOLOCATION,
       {"geolocation", "clipboard-read", "local-network"}},
      // Bits outside the order, or none, are "other", once and last; the
      // media bits mean nothing to a prompt.
      {CEF_PERMISSION_TYPE_LOCAL_NETWORK_ACCESS | CEF_PERMISSION_TYPE_AR_SESSION, {"other"}},
      {CEF_PERMISSION_TYPE_KEYBOARD_LOCK | CEF_PERMISSION_TYPE_NOTIFICATIONS,
       {"notifications", "other"}},
      {CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE | CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE,
       {"other"}},
      {0x80000000u, {"other"}},
      {0, {"other"}},
  };
  for (const auto& c : cases) {
    // Vector equality checks order as well as membership, so a kind out of kPromptKinds order
    // fails the row.
    EXPECT_EQ(PromptPermissionKinds(c.flags), c.kinds) << std::hex << c.flags;
  }
}

TEST(PermissionKindsTest, PromptTextNamesTheOriginAndEverythingItWants) {
  const std::wstring advice = L" istiyor.\n\nYalnızca güvendiğiniz sitelere izin verin.";
  EXPECT_EQ(PermissionPromptText("https://maps.example", {"geolocation"}),
            L"https://maps.example\n\nBu site konumunu kullanmak" + advice);
  EXPECT_EQ(PermissionPromptText("https://a.example:8443", {"camera-microphone"}),
            L"https://a.example:8443\n\nBu site kamera ve mikrofon kullanmak" + advice);
  // Two separate kinds give two phrases joined by " ve ", unlike the single combined
  // "camera-microphone" phrase above.
  EXPECT_EQ(PermissionPromptText("https://a.example", {"camera", "microphone"}),
            L"https://a.example\n\nBu site kamera kullanmak ve mikrofon kullanmak" + advice);
  // Three kinds use ", " then " ve ", and "other" contributes the generic phrase.
  EXPECT_EQ(PermissionPromptText("https://a.example", {"geolocation", "notifications", "other"}),
            L"https://a.example\n\nBu site konumunu kullanmak, bildirim göndermek ve bu izni "
            L"kullanmak" +
                advice);
  EXPECT_EQ(PermissionPhrase("midi-sysex"), L"MIDI cihazlarına erişmek");
  EXPECT_EQ(PermissionPhrase("local-network"), L"yerel ağa erişmek");
  EXPECT_EQ(PermissionPhrase("other"), L"bu izni kullanmak");
  // A kind differing only in case gets no match and falls back to the generic phrase.
  EXPECT_EQ(PermissionPhrase("Geolocation"), L"bu izni kullanmak");
}

}  // namespace
