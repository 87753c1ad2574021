/*
 * Assembles a popover page from its kind's pieces. BuildPieces picks the builder, and
 * BuildPopoverPage wraps that builder's style, section and script in the shell all pages share:
 * doctype, style, body and one script. The body's class carries the dark theme and the pending
 * class, and the two kinds that answer a request also carry the token as data-token.
 */
#include "popover/popover_page.h"

#include <optional>

#include "common/bidi_controls.h"
#include "common/html_util.h"
#include "popover/pages/common_css.h"
#include "popover/pages/common_js.h"
#include "popover/popover_page_pieces.h"

namespace {

std::optional<PopoverPagePieces> BuildPieces(const PopoverPageInputs& inputs) {
  // Suggestion and device pages need a non-null, non-empty list. Without one they fall through to
  // nullopt, and the page comes out empty.
  const bool has_suggestions = inputs.suggestions && !inputs.suggestions->empty();
  if (inputs.kind == "address-suggestions" && has_suggestions) {
    return BuildAddressSuggestionsPage(inputs);
  }
  if (inputs.kind == "device-chooser" && has_suggestions) return BuildDeviceChooserPage(inputs);
  if (inputs.kind == "credential-save") return BuildCredentialSavePage(inputs);
  if (inputs.kind == "ai") return BuildAiPage(inputs);
  return std::nullopt;
}

// The pages that answer for a kept request carry its token.
bool CarriesToken(std::string_view kind) {
  return kind == "credential-save" || kind == "device-chooser";
}

}  // namespace

std::string OutsideAttribute(std::string_view value) {
  return EscapeHtml(ReplaceBidiControls(value));
}

std::string OutsideText(std::string_view value, std::string_view direction) {
  std::string html = "<bdi";
  if (!direction.empty()) {
    html += " dir='";
    html += direction;
    html += "'";
  }
  html += ">";
  html += OutsideAttribute(value);
  html += "</bdi>";
  return html;
}

std::string BuildPopoverPage(const PopoverPageInputs& inputs) {
  const std::optional<PopoverPagePieces> pieces = BuildPieces(inputs);
  if (!pieces) return {};
  std::string html = "<!doctype html><meta charset='utf-8'><style>";
  html += kCommonPageStyle;
  html += pieces->style;
  html += "</style><body class='";
  html += inputs.dark ? "dark pending" : "pending";
  // The token is only escaped. This string closes the class attribute and opens data-token, and
  // the next "'>" closes its quote.
  if (CarriesToken(inputs.kind)) {
    html += "' data-token='";
    html += EscapeHtml(inputs.token);
  }
  html += "'>";
  html += pieces->section;
  // One scope per page: only tavrinOpen and tavrinSetActive reach the window.
  html += "<script>(() => {\n'use strict';\n";
  html += kCommonPageScript;
  html += pieces->script;
  html += "})();\n</script>";
  return html;
}
