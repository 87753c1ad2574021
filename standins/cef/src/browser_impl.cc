/*
 * Creates a BrowserImpl, runs its render widget window and carries out many of its host calls.
 * Create builds the browser and makes its render widget a child of the view's window. It then
 * registers the browser in LiveBrowsers and tells the life-span handler and the view delegate.
 * After that it either gives the page to the engine, when one exists, or navigates the simulated
 * main frame. Calls are recorded in host_calls_ through RecordHostCall. With an engine page, calls
 * such as zoom, mute, file dialogs and scripts go to that page. Without one, scripts and
 * file-dialog callbacks are kept for later answers such as AnswerFileDialog.
 */
#include "src/browser_impl.h"

#include <sstream>

#include "include/cef_parser.h"
#include "src/browser_view_impl.h"
#include "src/engine/engine.h"
#include "src/engine/engine_page.h"
#include "src/file_dialog_runner.h"
#include "src/remote_test_controls.h"
#include "src/render_widget_shape.h"
#include "src/runtime_tasks.h"

namespace {

constexpr wchar_t kRenderWidgetClass[] = L"Chrome_RenderWidgetHostHWND";

void RegisterRenderWidgetClass(WNDPROC procedure) {
  // The class is registered once per process through a static initialiser. Procedures passed on
  // later calls are ignored, and a failed registration is not tried again.
  static const bool registered = [procedure] {
    WNDCLASSEXW window_class{sizeof(window_class)};
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    window_class.lpszClassName = kRenderWidgetClass;
    return RegisterClassExW(&window_class) != 0;
  }();
  (void)registered;
}

int NextBrowserId() {
  static int last_id = 0;
  // Ids start at 1, count up across the process and are never reused.
  return ++last_id;
}

std::string Flag(bool value) { return value ? "true" : "false"; }

// A DevTools call's parameters as the compact JSON the engine would be sent.
std::string ParamsAsJson(const CefRefPtr<CefDictionaryValue>& params) {
  // Null params are sent as an empty JSON object.
  if (!params) return "{}";
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(params->Copy(false));
  return CefWriteJSON(value, JSON_WRITER_DEFAULT).ToString();
}

}  // namespace

std::vector<CefRefPtr<BrowserImpl>>& LiveBrowsers() {
  // The registry holds a strong reference to each live browser until FinishClose erases it.
  static std::vector<CefRefPtr<BrowserImpl>> browsers;
  return browsers;
}

CefRefPtr<BrowserImpl> BrowserImpl::Create(BrowserViewImpl* view, Params params) {
  CefRefPtr<BrowserImpl> browser(new BrowserImpl(view, std::move(params)));
  // The render widget exists before the handlers are told, so OnAfterCreated can already find and
  // focus it.
  browser->CreateRenderWidget(view->hwnd());
  LiveBrowsers().push_back(browser);
  if (auto handler = browser->LifeSpanHandler()) handler->OnAfterCreated(browser.get());
  if (auto delegate = view->delegate()) delegate->OnBrowserCreated(view, browser.get());
  if (engine::Engine* engine = engine::Engine::Get()) {
    // The engine page is created only after OnAfterCreated and OnBrowserCreated have run.
    browser->engine_page_ = std::make_shared<engine::EnginePage>(browser.get(), *engine);
    // The render widget may have taken the keyboard already (handed over
    // from its view, or from OnAfterCreated), before its page heard of it.
    if (browser->render_widget_ && GetFocus() == browser->render_widget_.get()) {
      browser->engine_page_->OnKeyboardFocus(true);
    }
    if (browser->params_.engine_window) {
      // The engine's page loads what its opener asked for.
      browser->engine_page_->Adopt(*browser->params_.engine_window);
      // An adopted page skips both Open and the navigation to params_.url.
      return browser;
    }
    browser->engine_page_->Open();
  }
  // An empty URL loads nothing; otherwise the main frame, which is always first in frames_, is
  // navigated.
  if (!browser->params_.url.empty()) {
    browser->Navigate(browser->frames_.front().get(), browser->params_.url, "load", std::nullopt);
  }
  return browser;
}

BrowserImpl::BrowserImpl(BrowserViewImpl* view, Params params)
    : id_(NextBrowserId()), params_(std::move(params)), view_(view) {
  // The main frame is always first, with the id "<id>-0"; FrameFor and Create rely on front()
  // being that frame.
  frames_.push_back(new FrameImpl(this, std::to_string(id_) + "-0", "", /*is_main=*/true));
}

BrowserImpl::~BrowserImpl() {
  // Clearing GWLP_USERDATA stops the window procedure from reaching this object after it is gone.
  if (engine_page_) engine_page_->Close();
  if (render_widget_) SetWindowLongPtrW(render_widget_.get(), GWLP_USERDATA, 0);
  for (const auto& frame : frames_) frame->Orphan();
}

void BrowserImpl::CreateRenderWidget(HWND parent) {
  RegisterRenderWidgetClass(RenderWidgetProc);
  RECT area{};
  GetClientRect(parent, &area);
  // this is passed as the creation parameter, and the window procedure stores it at WM_NCCREATE.
  render_widget_.reset(
      CreateWindowExW(0, kRenderWidgetClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                      area.right, area.bottom, parent, nullptr, GetModuleHandleW(nullptr), this));
  // A view that took the keyboard before its page existed hands it over.
  if (render_widget_ && GetFocus() == parent) ::SetFocus(render_widget_.get());
}

LRESULT CALLBACK BrowserImpl::RenderWidgetProc(HWND hwnd, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    // Messages that come before WM_NCCREATE find no browser, since the stored pointer is still 0.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* browser = reinterpret_cast<BrowserImpl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // The widget is shaped on every position change, before the engine page sees the message.
  if (message == WM_WINDOWPOSCHANGED) ShapeHolderLikeRenderWidget(hwnd);
  // With the engine, the page paints the window and takes its input.
  if (browser && browser->engine_page_) {
    LRESULT result = 0;
    // The engine page gets each message first, and only messages it leaves unhandled reach the
    // switch below.
    if (browser->engine_page_->HandleWindowMessage(hwnd, message, wparam, lparam, &result)) {
      return result;
    }
  }
  switch (message) {
    case WM_COPYDATA:
      // A taken remote test control answers TRUE; any other WM_COPYDATA goes to the default
      // procedure.
      if (browser && TakeRemoteTestControl(browser, *reinterpret_cast<COPYDATASTRUCT*>(lparam))) {
        return TRUE;
      }
      break;
    case WM_NCHITTEST:
      // The view decides whether the point belongs to the page.
      return SendMessageW(GetParent(hwnd), WM_NCHITTEST, wparam, lparam);
    case WM_NCDESTROY:
      // The window is already being destroyed, so the holder lets go of its handle without acting
      // on it again.
      if (browser) (void)browser->render_widget_.release();
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

bool BrowserImpl::IsSame(CefRefPtr<CefBrowser> that) {
  // Browsers are compared by id alone, and a null browser is never the same.
  return that && that->GetIdentifier() == id_;
}

CefRefPtr<CefFrame> BrowserImpl::GetFrameByIdentifier(const CefString& identifier) {
  const std::string wanted = identifier.ToString();
  for (const auto& frame : frames_) {
    if (frame->identifier() == wanted) return frame.get();
  }
  return nullptr;
}

FrameImpl* BrowserImpl::FrameFor(CefRefPtr<CefFrame> frame) {
  // A null frame means the main frame; a frame that belongs to another browser gives nullptr.
  if (!frame) return frames_.front().get();
  for (const auto& own : frames_) {
    if (own.get() == frame.get()) return own.get();
  }
  return nullptr;
}

CefRefPtr<CefRequestContext> BrowserImpl::GetRequestContext() {
  return params_.request_context ? params_.request_context : CefRequestContext::GetGlobalContext();
}

void BrowserImpl::SetFocus(bool focus) {
  RecordHostCall("SetFocus", {Flag(focus)});
  // A request to take focus away is recorded but changes nothing.
  if (focus && render_widget_) ::SetFocus(render_widget_.get());
}

void BrowserImpl::SetZoomLevel(double zoom_level) {
  zoom_level_ = zoom_level;
  std::ostringstream level;
  // Default stream formatting is used, so 1.5 is recorded as "1.5" and 2.0 as "2".
  level << zoom_level;
  RecordHostCall("SetZoomLevel", {level.str()});
  if (engine_page_) engine_page_->SetZoomLevel(zoom_level);
}

void BrowserImpl::SetAudioMuted(bool mute) {
  audio_muted_ = mute;
  if (engine_page_) engine_page_->SetAudioMuted(mute);
}

void BrowserImpl::RunFileDialog(FileDialogMode mode, const CefString& title,
                                const CefString& default_file_path,
                                const std::vector<CefString>& accept_filters,
                                CefRefPtr<CefRunFileDialogCallback> callback) {
  RecordHostCall("RunFileDialog",
                 {std::to_string(mode), title.ToString(), default_file_path.ToString()});
  if (engine_page_) {
    // A real dialog, shown in a task of its own as CEF does.
    CefRefPtr<BrowserImpl> self = this;
    const FileDialogRequest request{mode, title.ToWString(), default_file_path.ToWString(),
                                    accept_filters};
    PostRuntimeTask([self, request, callback] {
      // If the browser closed before the task ran, no dialog is shown and the callback is never
      // called.
      if (self->closed()) return;
      // The dialog is owned by the render widget's top-level window.
      HWND owner = GetAncestor(self->render_widget_.get(), GA_ROOT);
      RunFileDialogFor(self.get(), owner, request, [callback](std::vector<std::wstring> paths) {
        if (callback) callback->OnFileDialogDismissed({paths.begin(), paths.end()});
      });
    });
    return;
  }
  // A dialog already open is cancelled by the new one.
  if (file_dialog_) file_dialog_->OnFileDialogDismissed({});
  file_dialog_ = callback;
}

bool BrowserImpl::AnswerFileDialog(const std::vector<std::string>& paths) {
  if (!file_dialog_) return false;
  // file_dialog_ is cleared before the callback runs, so a dialog the callback opens again is kept
  // rather than lost.
  CefRefPtr<CefRunFileDialogCallback> callback = std::move(file_dialog_);
  std::vector<CefString> chosen(paths.begin(), paths.end());
  callback->OnFileDialogDismissed(chosen);
  return true;
}

void BrowserImpl::StartDownload(const CefString& url) {
  RecordHostCall("StartDownload", {url.ToString()});
  if (engine::Engine* engine = engine::Engine::Get(); engine && engine_page_) {
    engine->StartDownload(this, url.ToString());
  }
}

void BrowserImpl::Find(const CefString& search_text, bool forward, bool match_case,
                       bool find_next) {
  RecordHostCall("Find",
                 {search_text.ToString(), Flag(forward), Flag(match_case), Flag(find_next)});
}

void BrowserImpl::StopFinding(bool clear_selection) {
  RecordHostCall("StopFinding", {Flag(clear_selection)});
}

int BrowserImpl::ExecuteDevToolsMethod(int message_id, const CefString& method,
                                       CefRefPtr<CefDictionaryValue> params) {
  const std::string params_json = ParamsAsJson(params);
  // A refused call is still recorded, with the id 0, and 0 is returned.
  if (devtools_refused_) {
    RecordHostCall("ExecuteDevToolsMethod", {"0", method.ToString(), params_json});
    return 0;
  }
  // An id of 0 takes the next free id, and the counter always stays above every id used. For
  // example, with the counter at 1, passing 10 returns 10 and sets the counter to 11; the next
  // call with 0 gets 11.
  if (message_id == 0) message_id = next_devtools_message_id_;
  next_devtools_message_id_ = std::max(next_devtools_message_id_, message_id + 1);
  RecordHostCall("ExecuteDevToolsMethod",
                 {std::to_string(message_id), method.ToString(), params_json});
  return message_id;
}

void BrowserImpl::ExitFullscreen(bool /*will_cause_resize*/) {
  RecordHostCall("ExitFullscreen", {});
  // Without an engine page, only a browser that is in fullscreen leaves it.
  if (engine_page_) {
    engine_page_->ExitFullscreen();
  } else if (fullscreen_) {
    SetPageFullscreen(false);
  }
}

void BrowserImpl::SetTitle(const std::string& title) {
  title_ = title;
  if (auto handler = DisplayHandler()) handler->OnTitleChange(this, title);
}

void BrowserImpl::SetPageFullscreen(bool fullscreen) {
  // A change to the same mode is not reported again.
  if (fullscreen == fullscreen_) return;
  fullscreen_ = fullscreen;
  if (auto handler = DisplayHandler()) handler->OnFullscreenModeChange(this, fullscreen);
}

CefRefPtr<CefFrame> BrowserImpl::AddSubFrame(const std::string& name, const std::string& url) {
  // This uses the same frame counter as AddEngineSubFrame, so ids never clash.
  CefRefPtr<FrameImpl> frame(new FrameImpl(
      this, std::to_string(id_) + "-" + std::to_string(++next_frame_number_), name, false));
  frame->set_url(url);
  frames_.push_back(frame);
  return frame.get();
}

void BrowserImpl::CrashRenderer(cef_termination_status_t status, int error_code,
                                const std::string& error_text) {
  if (auto handler = RequestHandler()) {
    handler->OnRenderProcessTerminated(this, status, error_code, error_text);
  }
}

void BrowserImpl::ExecuteScript(FrameImpl& frame, const CefString& code,
                                const CefString& script_url, int start_line) {
  if (engine_page_) {
    engine_page_->ExecuteJavaScript(&frame, code.ToString());
    return;
  }
  // Without an engine, scripts are kept together with their frame's id.
  scripts_.Add({frame.identifier(), code.ToString(), script_url.ToString(), start_line});
}

void BrowserImpl::RecordHostCall(const char* name, std::vector<std::string> args,
                                 const std::string& frame_id) {
  host_calls_.Add({name, frame_id, std::move(args)});
}

CefRefPtr<CefLifeSpanHandler> BrowserImpl::LifeSpanHandler() {
  return params_.client ? params_.client->GetLifeSpanHandler() : nullptr;
}

CefRefPtr<CefLoadHandler> BrowserImpl::LoadHandler() {
  return params_.client ? params_.client->GetLoadHandler() : nullptr;
}

CefRefPtr<CefDisplayHandler> BrowserImpl::DisplayHandler() {
  return params_.client ? params_.client->GetDisplayHandler() : nullptr;
}

CefRefPtr<CefRequestHandler> BrowserImpl::RequestHandler() {
  return params_.client ? params_.client->GetRequestHandler() : nullptr;
}

void BrowserImpl::ResetDialogState() {
  if (!params_.client) return;
  if (auto handler = params_.client->GetJSDialogHandler()) handler->OnResetDialogState(this);
}
