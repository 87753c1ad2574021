// The page's requests for the runtime's native UI: context menus, the
// pointer's cursor and tooltips (reported by the runtime's page script),
// dialogs and file choosers (reported by the engine). Menus, dialogs and
// choosers are each run in a task of its own, so that the native UI's modal
// loop never runs inside the engine's event dispatch.

#include "include/cef_parser.h"
#include "src/browser_impl.h"
#include "src/dpi.h"
#include "src/context_menu_runner.h"
#include "src/engine/engine.h"
#include "src/engine/engine_page.h"
#include "src/engine/page_cursor.h"
#include "src/engine/popup_request.h"
#include "src/file_dialog_runner.h"
#include "src/page_dialog_runner.h"
#include "src/runtime_tasks.h"

namespace engine {

namespace {

CefRefPtr<CefDictionaryValue> Params() { return CefDictionaryValue::Create(); }

// The top-level window of a page's render widget: the native UI's owner.
HWND OwnerOf(HWND widget) { return widget ? GetAncestor(widget, GA_ROOT) : nullptr; }

// The value of attribute |name| in a DOM node's flat list of names and
// values.
std::string AttributeOf(CefRefPtr<CefDictionaryValue> node, const std::string& name) {
  CefRefPtr<CefListValue> attributes = node ? node->GetList("attributes") : nullptr;
  for (size_t i = 0; attributes && i + 1 < attributes->GetSize(); i += 2) {
    if (attributes->GetString(i).ToString() == name) return attributes->GetString(i + 1);
  }
  return "";
}

}  // namespace

void EnginePage::SetPageCursor(const std::string& keyword) {
  cursor_ = SystemCursorFor(keyword);
  // Shown at once while the pointer is over the page, else when it comes.
  HWND widget = browser_->GetWindowHandle();
  POINT point{};
  if (widget && GetCursorPos(&point) && WindowFromPoint(point) == widget) SetCursor(cursor_);
}

void EnginePage::OnPageUiReport(const std::string& frame_id, const std::string& payload) {
  CefRefPtr<CefValue> value = CefParseJSON(payload, JSON_PARSER_RFC);
  if (!value || value->GetType() != VTYPE_DICTIONARY) return;
  CefRefPtr<CefDictionaryValue> report = value->GetDictionary();
  if (report->GetString("kind") == "cursor") {
    SetPageCursor(report->GetString("cursor").ToString());
    return;
  }
  if (report->GetString("kind") == "tooltip") {
    tooltip_.SetText(browser_->GetWindowHandle(), report->GetString("text").ToWString());
    return;
  }
  CefRefPtr<FrameImpl> frame = FrameOf(frame_id);
  if (report->GetString("kind") != "contextmenu" || !frame) return;
  const bool main = frame_id == main_frame_id_;
  cef_test::ContextMenuTarget target;
  // A sub-frame's coordinates are its own: the menu is placed at the press
  // that opened it, relative to the view as for the main frame.
  target.x = main ? report->GetInt("x") : context_click_.x;
  target.y = main ? report->GetInt("y") : context_click_.y;
  target.link_url = FromEngine(report->GetString("link").ToString());
  target.source_url = FromEngine(report->GetString("source").ToString());
  target.page_url = browser_->main_frame()->url();
  if (!main) target.frame_url = FromEngine(report->GetString("frameUrl").ToString());
  target.media_type = static_cast<cef_context_menu_media_type_t>(report->GetInt("media"));
  target.edit_flags = report->GetInt("flags");
  target.editable = report->GetBool("editable");
  target.selection_text = report->GetString("selection").ToString();
  HWND widget = browser_->GetWindowHandle();
  if (!widget) return;
  const int dpi = DpiForWindow(widget);
  POINT point{DipToPixels(target.x, dpi), DipToPixels(target.y, dpi)};
  ClientToScreen(widget, &point);
  CefRefPtr<CefBrowser> browser = browser_;
  PostRuntimeTask([browser, frame, target, widget, point] {
    if (browser->IsValid() && IsWindow(widget)) {
      RunPageContextMenu(browser, frame.get(), target, widget, point);
    }
  });
}

void EnginePage::OnDialogOpening(CefRefPtr<CefDictionaryValue> params) {
  const std::string type = params->GetString("type").ToString();
  std::optional<PopupQuestion> question;
  if (type == "prompt" && IsPopupQuestion(params->GetString("message").ToString(), &question)) {
    OnPopupQuestion(question);
    return;
  }
  PageDialog dialog;
  dialog.type = type == "alert"     ? PageDialog::Type::kAlert
                : type == "confirm" ? PageDialog::Type::kConfirm
                : type == "prompt"  ? PageDialog::Type::kPrompt
                                    : PageDialog::Type::kLeave;
  dialog.url = FromEngine(params->GetString("url").ToString());
  dialog.message = params->GetString("message").ToString();
  dialog.default_prompt = params->GetString("defaultPrompt").ToString();
  CefRefPtr<CefBrowser> browser = browser_;
  HWND owner = OwnerOf(browser_->GetWindowHandle());
  std::weak_ptr<EnginePage> weak = weak_from_this();
  PostRuntimeTask([browser, owner, dialog, weak] {
    if (!browser->IsValid()) return;
    RunPageDialog(browser, owner, dialog, [weak](bool accepted, const std::string& text) {
      std::shared_ptr<EnginePage> page = weak.lock();
      if (!page) return;
      CefRefPtr<CefDictionaryValue> answer = Params();
      answer->SetBool("accept", accepted);
      answer->SetString("promptText", text);
      page->OnDialogAnswered();
      page->Send("Page.handleJavaScriptDialog", answer);
    });
  });
}

void EnginePage::OnPopupQuestion(const std::optional<PopupQuestion>& question) {
  // Answered at once: the page's script waits in window.open meanwhile. A
  // question that cannot be read is answered with neither answer, and the
  // window goes to the engine, which holds it until the handler decides.
  std::string answer;
  if (question) {
    const PopupRequest request = PopupRequestOf(question->features);
    asked_popup_ = browser_->AskPopup(FromEngine(question->url), request.disposition,
                                      /*user_gesture=*/true, std::string(), request.features);
    answer = asked_popup_ ? kPopupAllowed : kPopupDenied;
  }
  CefRefPtr<CefDictionaryValue> reply = Params();
  reply->SetBool("accept", true);
  reply->SetString("promptText", answer);
  OnDialogAnswered();
  Send("Page.handleJavaScriptDialog", reply);
}

void EnginePage::OnFileChooserOpened(CefRefPtr<CefDictionaryValue> params) {
  // Only a file input can be given files.
  if (!params->HasKey("backendNodeId")) return;
  const int node = params->GetInt("backendNodeId");
  const cef_file_dialog_mode_t mode =
      params->GetString("mode") == "selectMultiple" ? FILE_DIALOG_OPEN_MULTIPLE : FILE_DIALOG_OPEN;
  CefRefPtr<CefDictionaryValue> describe = Params();
  describe->SetInt("backendNodeId", node);
  std::weak_ptr<EnginePage> weak = weak_from_this();
  Send("DOM.describeNode", describe,
       [weak, node, mode](CefRefPtr<CefDictionaryValue> result, const std::string&) {
         std::shared_ptr<EnginePage> page = weak.lock();
         if (!page) return;
         // The input's accept list: comma-separated filters.
         std::vector<CefString> filters;
         const std::string accept = AttributeOf(result ? result->GetDictionary("node") : nullptr,
                                                "accept");
         for (size_t start = 0; start < accept.size();) {
           const size_t end = std::min(accept.find(',', start), accept.size());
           const std::string filter = accept.substr(start, end - start);
           if (filter.find_first_not_of(' ') != std::string::npos) filters.push_back(filter);
           start = end + 1;
         }
         page->ChooseFiles(node, mode, std::move(filters));
       });
}

void EnginePage::ChooseFiles(int backend_node_id, cef_file_dialog_mode_t mode,
                             std::vector<CefString> accept_filters) {
  CefRefPtr<CefBrowser> browser = browser_;
  HWND owner = OwnerOf(browser_->GetWindowHandle());
  std::weak_ptr<EnginePage> weak = weak_from_this();
  FileDialogRequest request{mode, L"", L"", std::move(accept_filters)};
  PostRuntimeTask([browser, owner, request, weak, backend_node_id] {
    if (!browser->IsValid()) return;
    RunFileDialogFor(browser, owner, request,
                     [weak, backend_node_id](std::vector<std::wstring> paths) {
                       std::shared_ptr<EnginePage> page = weak.lock();
                       if (!page || paths.empty()) return;
                       // The engine reads the files by their Linux paths.
                       CefRefPtr<CefListValue> files = CefListValue::Create();
                       for (const std::wstring& path : paths) {
                         const std::string file = page->engine_.files().ToEnginePath(path);
                         if (!file.empty()) files->SetString(files->GetSize(), file);
                       }
                       if (files->GetSize() == 0) return;
                       CefRefPtr<CefDictionaryValue> params = Params();
                       params->SetList("files", files);
                       params->SetInt("backendNodeId", backend_node_id);
                       page->Send("DOM.setFileInputFiles", params);
                     });
  });
}

}  // namespace engine
