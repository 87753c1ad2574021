#include "browser/main_window_delegate.h"

#include "browser/app_icon.h"
#include "browser/initial_window_size.h"
#include "browser/main_window_subclass.h"
#include "browser/tavrin_handler.h"
#include "common/scoped_handle.h"
#include "startup/instance_names.h"

namespace {

HICON LoadIconResource(HINSTANCE module, int width_metric, int height_metric) {
  return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                       GetSystemMetrics(width_metric),
                                       GetSystemMetrics(height_metric), LR_DEFAULTCOLOR));
}

// Tells a second instance that waits for this window that it may hand over.
void SignalWindowReady() {
  const ScopedHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, kWindowReadyEventName));
  if (ready) SetEvent(ready.Get());
}

}  // namespace

MainWindowDelegate::MainWindowDelegate(CefRefPtr<CefBrowserView> browser_view,
                                       CefRefPtr<TavrinHandler> client, bool is_main)
    : browser_view_(std::move(browser_view)),
      client_(std::move(client)),
      is_main_(is_main),
      initial_size_(ComputeInitialWindowSize(is_main)) {}

CefSize MainWindowDelegate::GetPreferredSize(CefRefPtr<CefView> /*view*/) { return initial_size_; }

CefSize MainWindowDelegate::GetMinimumSize(CefRefPtr<CefView> /*view*/) {
  return kMinimumWindowSize;
}

void MainWindowDelegate::OnWindowCreated(CefRefPtr<CefWindow> window) {
  // The client knows the interface view before its browser is made, which
  // happens as the view is added: the browser's creation is handled as the
  // interface browser's.
  if (is_main_ && client_) client_->SetMainWindow(window, browser_view_);
  window->AddChildView(browser_view_);
  window->SetTitle("Tavrin");
  if (CefRefPtr<CefImage> icon = LoadAppIcon()) {
    window->SetWindowIcon(icon);
    window->SetWindowAppIcon(icon);
  }
  window->CenterWindow(initial_size_);
  window->Show();
  // The page the window shows takes the keyboard from the start: the
  // interface page puts the caret into its address field.
  if (CefRefPtr<CefBrowser> browser = browser_view_->GetBrowser()) {
    browser->GetHost()->SetFocus(true);
  }

  const HWND handle = window->GetWindowHandle();
  if (handle) SetNativeIcons(handle);
  if (is_main_) {
    if (handle) AttachMainWindowSubclass(handle, client_.get());
    SignalWindowReady();
  }
}

void MainWindowDelegate::SetNativeIcons(HWND window) {
  const HINSTANCE module = GetModuleHandleW(nullptr);
  if (!module) return;
  large_icon_.reset(LoadIconResource(module, SM_CXICON, SM_CYICON));
  small_icon_.reset(LoadIconResource(module, SM_CXSMICON, SM_CYSMICON));
  if (large_icon_.get()) {
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large_icon_.get()));
  }
  if (small_icon_.get()) {
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_.get()));
  }
}

void MainWindowDelegate::OnWindowDestroyed(CefRefPtr<CefWindow> window) {
  if (is_main_) {
    if (const HWND handle = window->GetWindowHandle()) RemoveMainWindowProperty(handle);
    if (client_) client_->OnMainWindowDestroyed();
  }
  browser_view_ = nullptr;
  client_ = nullptr;
}

bool MainWindowDelegate::CanClose(CefRefPtr<CefWindow> /*window*/) {
  CefRefPtr<CefBrowser> browser = browser_view_ ? browser_view_->GetBrowser() : nullptr;
  if (!browser) return true;
  if (is_main_ && client_) return client_->CanCloseMainWindow(browser);
  return browser->GetHost()->TryCloseBrowser();
}
