// A frame's editing commands in the page (CefFrame's Undo, Redo, Cut, Copy,
// Paste, Delete, SelectAll). They run in the runtime's own world of the
// frame, which the page cannot change; the text copied or pasted goes
// through the system clipboard, as in the real runtime, not the engine's.

#include "src/browser_impl.h"
#include "src/clipboard_text.h"
#include "src/engine/engine_page.h"
#include "src/engine/script_literal.h"

namespace engine {

namespace {

CefRefPtr<CefDictionaryValue> Params() { return CefDictionaryValue::Create(); }


// The selected text of the frame: a field's selection (none in a password
// field), else the document's; |cut| then deletes it.
std::string TakeSelectionScript(bool cut) {
  return std::string(R"((() => {
  const field = document.activeElement;
  let text;
  if ((field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement) &&
      typeof field.selectionStart === 'number') {
    text = field.type === 'password' ? '' : field.value.substring(field.selectionStart, field.selectionEnd);
  } else {
    text = String(getSelection());
  }
  if (text && )") +
         (cut ? "true" : "false") + R"() document.execCommand('delete');
  return text;
})())";
}

}  // namespace

void EnginePage::Edit(FrameImpl* frame, const std::string& command) {
  const std::string frame_id = EngineFrameOf(frame);
  int world = 0;
  for (const auto& [id, context] : contexts_) {
    if (!context.main_world && context.frame_id == frame_id) world = id;
  }
  if (!world) return;
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetInt("contextId", world);
  if (command == "copy" || command == "cut") {
    params->SetString("expression", TakeSelectionScript(command == "cut"));
    params->SetBool("returnByValue", true);
    HWND owner = browser_->GetWindowHandle();
    Send("Runtime.evaluate", params,
         [owner](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
           CefRefPtr<CefDictionaryValue> remote = result ? result->GetDictionary("result") : nullptr;
           const std::wstring text =
               remote && error.empty() ? remote->GetString("value").ToWString() : L"";
           if (!text.empty()) PutTextOnClipboard(owner, text);
         });
    return;
  }
  if (command == "paste") {
    const std::optional<std::wstring> text = TextOnClipboard();
    if (!text || text->empty()) return;
    params->SetString("expression", "document.execCommand('insertText', false, " +
                                        ScriptLiteral(CefString(*text).ToString()) + ")");
  } else {
    params->SetString("expression", "document.execCommand(" + ScriptLiteral(command) + ")");
  }
  Send("Runtime.evaluate", params);
}

}  // namespace engine
