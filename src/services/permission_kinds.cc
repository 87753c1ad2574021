#include "services/permission_kinds.h"

#include "common/string_util.h"
#include "include/cef_permission_handler.h"

namespace {

struct PromptKind {
  uint32_t bit;
  const char* kind;
};

// The first set bit of this order decides a prompt's kind: one answer
// covers every permission the prompt asks for.
constexpr PromptKind kPromptKinds[] = {
    {CEF_PERMISSION_TYPE_GEOLOCATION, "geolocation"},
    {CEF_PERMISSION_TYPE_NOTIFICATIONS, "notifications"},
    {CEF_PERMISSION_TYPE_CLIPBOARD, "clipboard-read"},
    {CEF_PERMISSION_TYPE_MIDI_SYSEX, "midi-sysex"},
    {CEF_PERMISSION_TYPE_POINTER_LOCK, "pointer-lock"},
    {CEF_PERMISSION_TYPE_CAMERA_STREAM, "camera"},
    {CEF_PERMISSION_TYPE_MIC_STREAM, "microphone"},
    {CEF_PERMISSION_TYPE_FILE_SYSTEM_ACCESS, "file-system"},
    {CEF_PERMISSION_TYPE_LOCAL_NETWORK, "local-network"},
};

struct Phrase {
  std::string_view kind;
  const wchar_t* phrase;
};

constexpr Phrase kPhrases[] = {
    {"geolocation", L"konumunu kullanmak"},
    {"notifications", L"bildirim göndermek"},
    {"clipboard-read", L"panoyu okumak"},
    {"midi-sysex", L"MIDI cihazlarına erişmek"},
    {"pointer-lock", L"işaretçiyi kilitlemek"},
    {"camera", L"kamera kullanmak"},
    {"microphone", L"mikrofon kullanmak"},
    {"camera-microphone", L"kamera ve mikrofon kullanmak"},
    {"screen-capture", L"ekran yakalamak"},
    {"file-system", L"dosya sistemine erişmek"},
    {"local-network", L"yerel ağa erişmek"},
};

}  // namespace

std::string PermissionKindFromFlags(uint32_t flags, bool media) {
  if (media) {
    const bool audio = flags & CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE;
    const bool video = flags & CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
    if (audio && video) return "camera-microphone";
    if (audio) return "microphone";
    if (video) return "camera";
    return "screen-capture";
  }
  for (const PromptKind& entry : kPromptKinds) {
    if (flags & entry.bit) return entry.kind;
  }
  return "other";
}

std::wstring PermissionPhrase(std::string_view kind) {
  for (const Phrase& entry : kPhrases) {
    if (entry.kind == kind) return entry.phrase;
  }
  return L"bu izni kullanmak";
}

std::wstring PermissionPromptText(std::string_view origin, std::string_view kind) {
  return Utf8ToWide(origin) + L"\n\nBu site " + PermissionPhrase(kind) +
         L" istiyor.\n\nYalnızca güvendiğiniz sitelere izin verin.";
}
