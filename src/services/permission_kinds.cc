/*
 * Maps the runtime's permission bits to the kind strings under which decisions are remembered, and
 * kinds to the Turkish phrases of the prompt. A media request gets one kind from its two device
 * bits alone. A prompt's bits are split into one kind per recognised bit, in kPromptKinds order,
 * plus "other" for whatever is left. PermissionPromptText then joins the phrases of the chosen
 * kinds into the box's text.
 */
#include "services/permission_kinds.h"

#include "common/string_util.h"
#include "include/cef_permission_handler.h"

namespace {

struct PromptKind {
  uint32_t bit;
  const char* kind;
};

// A prompt's kinds, in the order its box names them.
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

// Also covers "camera-microphone" and "screen-capture", which only PermissionKindFromFlags yields.
// Lookup is by exact, case-sensitive match on the kind.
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

std::string PermissionKindFromFlags(uint32_t media_flags) {
  const bool audio = media_flags & CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE;
  const bool video = media_flags & CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
  // Only the two device-capture bits count; 0, desktop bits or any other bits fall through to
  // "screen-capture".
  if (audio && video) return "camera-microphone";
  if (audio) return "microphone";
  if (video) return "camera";
  return "screen-capture";
}

std::vector<std::string> PromptPermissionKinds(uint32_t flags) {
  std::vector<std::string> kinds;
  // Starts with every bit and loses each recognised one. For geolocation plus an unlisted bit, the
  // unlisted bit remains, so "other" follows "geolocation".
  uint32_t unknown = flags;
  for (const PromptKind& entry : kPromptKinds) {
    if (!(flags & entry.bit)) continue;
    kinds.push_back(entry.kind);
    unknown &= ~entry.bit;
  }
  if (unknown != 0 || kinds.empty()) kinds.push_back("other");
  return kinds;
}

std::wstring PermissionPhrase(std::string_view kind) {
  for (const Phrase& entry : kPhrases) {
    if (entry.kind == kind) return entry.phrase;
  }
  // Any kind without a phrase, "other" included, gets this generic wording.
  return L"bu izni kullanmak";
}

std::wstring PermissionPromptText(std::string_view origin, const std::vector<std::string>& kinds) {
  // "a", "a ve b", "a, b ve c".
  std::wstring wants;
  for (size_t index = 0; index < kinds.size(); ++index) {
    // With two kinds the only separator is " ve "; with an empty list, wants stays empty.
    if (index > 0) wants += index + 1 == kinds.size() ? L" ve " : L", ";
    wants += PermissionPhrase(kinds[index]);
  }
  return Utf8ToWide(origin) + L"\n\nBu site " + wants +
         L" istiyor.\n\nYalnızca güvendiğiniz sitelere izin verin.";
}
