// Writes the data URLs that the browser loads for the four popover pages, for
// fixed inputs whose outside values are hostile, into the folder given, one
// file "<name>.url" per page. The engine check holds the same inputs.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "common/html_util.h"
#include "include/cef_permission_handler.h"
#include "popover/popover_page.h"

namespace {

// Deleter for the unique_ptr in Write, so the file is closed on every return, including after a
// short write; a null pointer is never passed to it.
struct FileClose {
  void operator()(FILE* file) const { fclose(file); }
};

// Markup, both quotes and a script end, each trying to run a script.
constexpr char kMarkup[] = "<img src=x onerror=\"window.__pwned=1\">";
// Opens with a double quote, a single quote and ">", so it can end an attribute or tag whichever
// quote style the page uses, then adds an element with a handler.
constexpr char kQuotes[] = "\"'><b onclick=\"window.__pwned=2\">q</b>";
// Ends any script element the text lands in and starts a new one.
constexpr char kScriptEnd[] = "</script><script>window.__pwned=3</script>";
// A right-to-left override that would show "admin@bank.com".
constexpr char kReversedName[] = "admin\xE2\x80\xAEmoc.knab@";

// Returns false when BuildPopoverPage gives an empty page, the file cannot be opened, or fewer
// bytes are written than the URL holds.
bool Write(const std::filesystem::path& folder, const std::string& name,
           const PopoverPageInputs& inputs) {
  const std::string page = BuildPopoverPage(inputs);
  if (page.empty()) return false;
  const std::string url = HtmlToDataUrl(page);
  // std::filesystem::path holds wide text on Windows, so its c_str() goes to _wfopen.
  const std::unique_ptr<FILE, FileClose> file(_wfopen((folder / (name + ".url")).c_str(), L"wb"));
  return file && fwrite(url.data(), 1, url.size(), file.get()) == url.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder(argv[1]);
  std::error_code error;
  // The error_code overload does not throw when the folder already exists or cannot be made; a
  // missing folder surfaces later as a failed open in Write.
  std::filesystem::create_directories(folder, error);

  // The Turkish word is split into two literals because "\xA7e" would read the "e" as part of the
  // hex escape.
  const std::vector<AddressSuggestion> suggestions = {
      {kMarkup, kQuotes, kScriptEnd, "\xE2\x98\x85"},
      {kQuotes, kScriptEnd, kMarkup, kScriptEnd},
      {"T\xC3\xBCrk\xC3\xA7"
       "e",
       "https://t.example/", "", ""},
  };
  // Device entries reuse AddressSuggestion, with "camera", "microphone" or "screen" in the third
  // field.
  const std::vector<AddressSuggestion> devices = {
      {kMarkup, kQuotes, "camera", kScriptEnd},
      {"Cam 2", "cam-2", "camera", "\xE2\x97\x89"},
      {kScriptEnd, kMarkup, "microphone", kQuotes},
      {"Screen", "default", "screen", "\xE2\x96\xA3"},
  };
  // These flags are ORed into requestedMedia: video plus audio, audio plus desktop video, and
  // video alone.
  constexpr uint32_t kAudio = CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE;
  constexpr uint32_t kVideo = CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
  constexpr uint32_t kDesktopVideo = CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE;

  // A host whose start names a bank and whose end is the real domain.
  const std::string spoof_origin =
      "https://accounts.example-bank.com." + std::string(400, 'a') + ".attacker.test";
  const std::vector<AddressSuggestion> reversed_devices = {
      {kReversedName, "cam-1", "camera", "\xE2\x97\x8F"},
  };

  // The && chain stops at the first failed Write, so later files are not written. Fields left out
  // of each initializer keep their defaults, and the vectors behind .suggestions outlive every
  // call.
  const bool written =
      Write(folder, "address-suggestions",
            {.kind = "address-suggestions", .dark = true, .suggestions = &suggestions}) &&
      Write(folder, "device-chooser",
            {.kind = "device-chooser",
             .english = true,
             .token = kQuotes,
             .suggestions = &devices,
             .origin = kMarkup,
             .requestedMedia = kVideo | kAudio}) &&
      Write(folder, "device-chooser-screen",
            {.kind = "device-chooser",
             .token = "media-2",
             .suggestions = &devices,
             .origin = "https://m.example",
             .requestedMedia = kAudio | kDesktopVideo}) &&
      Write(folder, "credential-save",
            {.kind = "credential-save",
             .token = kScriptEnd,
             .origin = kQuotes,
             .username = kMarkup}) &&
      Write(folder, "credential-save-spoof",
            {.kind = "credential-save",
             .english = true,
             .token = "offer-1",
             .origin = spoof_origin,
             .username = kReversedName}) &&
      Write(folder, "device-chooser-spoof",
            {.kind = "device-chooser",
             .english = true,
             .token = "media-1",
             .suggestions = &reversed_devices,
             .origin = spoof_origin,
             .requestedMedia = kVideo}) &&
      Write(folder, "ai", {.kind = "ai", .english = true}) &&
      Write(folder, "ai-tr", {.kind = "ai", .dark = true, .aiAdvanced = true});
  return written ? 0 : 1;
}
