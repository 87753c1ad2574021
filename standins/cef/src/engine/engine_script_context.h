#ifndef CEF_SRC_ENGINE_ENGINE_SCRIPT_CONTEXT_H_
#define CEF_SRC_ENGINE_ENGINE_SCRIPT_CONTEXT_H_

#include <memory>
#include <string>

#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace engine {

class EnginePage;

// A frame's main-world script context in the engine, as the render-process
// handler is given it. It stays an identity once the page or the context is
// gone; Run then does nothing.
class EngineScriptContext : public CefV8Context {
 public:
  EngineScriptContext(std::weak_ptr<EnginePage> page, int context_id, CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame)
      : page_(std::move(page)), context_id_(context_id), browser_(browser), frame_(frame) {}

  // Runs |code| in this context.
  void Run(const std::string& code);
  // The context is gone: Run does nothing from now on.
  void Forget() { page_.reset(); }
  CefRefPtr<CefBrowser> browser() const { return browser_; }
  CefRefPtr<CefFrame> frame() const { return frame_; }

 private:
  std::weak_ptr<EnginePage> page_;
  const int context_id_;
  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<CefFrame> frame_;
  IMPLEMENT_REFCOUNTING(EngineScriptContext);
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_ENGINE_SCRIPT_CONTEXT_H_
