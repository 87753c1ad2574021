// The assistant panel: a command line, four ready commands and the answer.

#include <string>

#include "popover/pages/ai_css.h"
#include "popover/pages/ai_js.h"
#include "popover/popover_page_pieces.h"

namespace {

// A ready command: |label| is the button text and |command| the value put in its data-command
// attribute.
struct Chip {
  std::string_view label;
  std::string_view command;
};

// Appends a button of type button, so a chip never submits aiForm; both strings go in as written,
// so chips hold only fixed literals.
void AppendChip(std::string& html, const Chip& chip) {
  html += "<button type='button' data-command='";
  html += chip.command;
  html += "'>";
  html += chip.label;
  html += "</button>";
}

// The texts the script shows, as a script constant; none holds a quote or a
// backslash.
std::string ScriptTexts(bool english) {
  // In English this yields const TEXT = {running: "Analyzing...", done: "Completed.", failed:
  // "Could not complete: "}; and a newline.
  std::string texts = "const TEXT = {running: \"";
  texts += PageText(english, "Analyzing...", "Analiz ediliyor...");
  texts += "\", done: \"";
  texts += PageText(english, "Completed.", "Tamamlandı.");
  texts += "\", failed: \"";
  texts += PageText(english, "Could not complete: ", "Tamamlanamadı: ");
  texts += "\"};\n";
  return texts;
}

}  // namespace

// Returns kAiStyle, the section markup, and the localized TEXT constant followed by kAiScript.
PopoverPagePieces BuildAiPage(const PopoverPageInputs& inputs) {
  const bool english = inputs.english;
  std::string section = "<section class='surface'><header><strong>Tavrin AI</strong>";
  section += "<span class='mode'>";
  section += inputs.aiAdvanced ? PageText(english, "Local model", "Yerel model")
                               : PageText(english, "Quick mode", "Hızlı mod");
  section += "</span><button class='close' id='close' type='button' aria-label='";
  section += PageText(english, "Close", "Kapat");
  section += "'>×</button></header><form class='ai-form' id='aiForm'><p class='ai-copy'>";
  section +=
      PageText(english, "Ask about this page, analyze your computer, or change a Tavrin setting.",
               "Bu sayfayı sor, bilgisayarını analiz et veya bir Tavrin ayarını değiştir.");
  // maxlength caps a command at 4096 characters; autocomplete off stops the browser offering
  // earlier entries.
  section +=
      "</p><div class='ai-input'><input id='command' maxlength='4096' autocomplete='off' "
      "placeholder='";
  section += PageText(english, "What should Tavrin do?", "Tavrin ne yapsın?");
  // A submit button, so Enter in the input or a click on Send submits aiForm.
  section += "'><button type='submit'>";
  section += PageText(english, "Send", "Gönder");
  section += "</button></div><div class='chips'>";
  // Label and command are picked together, so both are in the panel's language.
  const Chip chips[] = {
      english ? Chip{"Summary", "Summarize this page"} : Chip{"Özet", "Bu sayfayı özetle"},
      english ? Chip{"Explain selection", "Explain the selected text"}
              : Chip{"Seçimi açıkla", "Seçili metni açıkla"},
      english ? Chip{"Calm interface", "Make the Tavrin interface calmer"}
              : Chip{"Sakin arayüz", "Tavrin arayüzünü daha sakin yap"},
      english ? Chip{"Analyze computer", "Analyze this computer"}
              : Chip{"Bilgisayarı analiz et", "Bu bilgisayarı analiz et"},
  };
  for (const Chip& chip : chips) AppendChip(section, chip);
  section += "</div><pre class='result' id='result'>";
  section += PageText(english, "Ready.", "Hazır.");
  section += "</pre></form></section>";
  // TEXT comes first and ends in a newline, so it is defined before kAiScript's code runs.
  return {kAiStyle, std::move(section), ScriptTexts(english) + std::string(kAiScript)};
}
