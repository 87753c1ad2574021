// The offer to save a password that a page submitted. The password itself
// never enters the page.

#include <string>

#include "popover/pages/credential_save_css.h"
#include "popover/pages/credential_save_js.h"
#include "popover/popover_page_pieces.h"

PopoverPagePieces BuildCredentialSavePage(const PopoverPageInputs& inputs) {
  const bool english = inputs.english;
  const std::string origin = OutsideAttribute(inputs.origin);
  const std::string username = OutsideAttribute(inputs.username);
  std::string section =
      "<section class='surface'><div class='icon' aria-hidden='true'>&#128273;</div>"
      "<div class='copy'><strong>";
  section += PageText(english, "Save password?", "Parola kaydedilsin mi?");
  // The origin is cut at its start: its end, where the registrable domain
  // is, stays in sight however long the host.
  section += "</strong><p class='origin' title='";
  section += origin;
  section += "'>";
  section += OutsideText(inputs.origin, "ltr");
  section += "</p><p title='";
  section += username;
  section += "'>";
  section += OutsideText(inputs.username);
  section += "</p><div class='actions'><button id='dismiss' type='button'>";
  section += PageText(english, "Not now", "Şimdi değil");
  section += "</button><button class='primary' id='save' type='button'>";
  section += PageText(english, "Save", "Kaydet");
  section += "</button></div></div></section>";
  return {kCredentialSaveStyle, std::move(section), std::string(kCredentialSaveScript)};
}
