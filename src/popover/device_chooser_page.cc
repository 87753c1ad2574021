// The camera, microphone and screen chooser of a page's capture request.

#include <string>

#include "common/html_util.h"
#include "include/cef_permission_handler.h"
#include "popover/pages/device_chooser_css.h"
#include "popover/pages/device_chooser_js.h"
#include "popover/popover_page_pieces.h"

namespace {

// The screen group is built when a request asks for desktop audio, desktop video or both, since
// either flag makes the mask test non-zero.
constexpr uint32_t kDesktopCapture =
    CEF_MEDIA_PERMISSION_DESKTOP_AUDIO_CAPTURE | CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE;

}  // namespace

// Appends the devices of |kind| in |devices| order as one titled group, each a radio named
// |input_name| with the escaped device.url as value; when none match, nothing is appended, not
// even the title.
void BuildDeviceChoicesHtml(std::string& html, const std::vector<AddressSuggestion>& devices,
                            std::string_view kind, std::string_view input_name,
                            std::string_view label, std::string_view glyph, bool english) {
  bool first = true;
  for (const AddressSuggestion& device : devices) {
    if (device.kind != kind) continue;
    if (first) {
      html += "<div class='group'><div class='group-title'>";
      html += glyph;
      html += " ";
      html += label;
      html += "</div>";
    }
    html += "<label class='device'><input type='radio' name='";
    html += input_name;
    html += "' value='";
    html += EscapeHtml(device.url);
    html += "'";
    // The first device of the group starts checked, so the group never opens with nothing
    // selected.
    if (first) html += " checked";
    html += "><span class='device-icon' aria-hidden='true'>";
    html += OutsideText(device.icon);
    html += "</span><span class='device-copy'><strong>";
    html += OutsideText(device.title);
    html += "</strong><small>";
    html += PageText(english, "Compatible with this request", "Bu istekle uyumlu");
    html += "</small></span></label>";
    first = false;
  }
  // |first| still true means no device matched and no group div was opened.
  if (!first) html += "</div>";
}

// Builds the chooser from the CEF media bitmask inputs.requestedMedia and the device list
// inputs.suggestions, which must be non-null as it is dereferenced unchecked.
PopoverPagePieces BuildDeviceChooserPage(const PopoverPageInputs& inputs) {
  const bool english = inputs.english;
  std::string section =
      "<section class='surface'><header><div class='hero' aria-hidden='true'>&#9881;</div>"
      "<div><span class='eyebrow'>TAVRIN PRIVACY</span><h1>";
  section += PageText(english, "Choose a device", "Bir cihaz seçin");
  // The origin is cut at its start, so that its end stays in sight beside
  // the sentence.
  section += "</h1></div></header><p class='origin' title='";
  section += OutsideAttribute(inputs.origin);
  section += "'><span class='site'>";
  section += OutsideText(inputs.origin, "ltr");
  section += "</span><span>";
  section += PageText(english, " wants to use compatible devices.",
                      " uyumlu cihazları kullanmak istiyor.");
  section += "</span></p><div class='devices'>";
  // Every kind of capture the request asks for is shown, so the user sees
  // all that an answer grants.
  const std::vector<AddressSuggestion>& devices = *inputs.suggestions;
  // Camera and screen share the radio name videoId, so a request for both device and desktop video
  // gives one radio set across the two groups: the later checked attribute, the first screen's,
  // wins and the first camera ends unchecked.
  if (inputs.requestedMedia & CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE) {
    BuildDeviceChoicesHtml(section, devices, "camera", "videoId",
                           PageText(english, "Camera", "Kamera"), "&#9679;", english);
  }
  if (inputs.requestedMedia & CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE) {
    BuildDeviceChoicesHtml(section, devices, "microphone", "audioId",
                           PageText(english, "Microphone", "Mikrofon"), "&#9673;", english);
  }
  if (inputs.requestedMedia & kDesktopCapture) {
    BuildDeviceChoicesHtml(section, devices, "screen", "videoId",
                           PageText(english, "Capture source", "Yakalama kaynağı"), "&#9635;",
                           english);
  }
  // The ids deny and allow name the two buttons for the page's script.
  section += "</div><div class='actions'><button id='deny' type='button'>";
  section += PageText(english, "Block", "Engelle");
  section += "</button><button class='primary' id='allow' type='button'>";
  section += PageText(english, "Use selected device", "Seçili cihazı kullan");
  section += "</button></div></section>";
  return {kDeviceChooserStyle, std::move(section), std::string(kDeviceChooserScript)};
}
