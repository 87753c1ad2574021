#ifndef CEF_SRC_FRAME_IMPL_H_
#define CEF_SRC_FRAME_IMPL_H_

#include <string>

#include "include/cef_frame.h"

class BrowserImpl;

// A frame of a page. Its browser owns it; the frame's calls are recorded by
// the browser, and with the engine its editing commands are done in the
// page.
class FrameImpl : public CefFrame {
 public:
  FrameImpl(BrowserImpl* browser, std::string identifier, std::string name, bool is_main);

  bool IsValid() override;
  void Undo() override { Edit("Undo", "undo"); }
  void Redo() override { Edit("Redo", "redo"); }
  void Cut() override { Edit("Cut", "cut"); }
  void Copy() override { Edit("Copy", "copy"); }
  void Paste() override { Edit("Paste", "paste"); }
  void Delete() override { Edit("Delete", "delete"); }
  void SelectAll() override { Edit("SelectAll", "selectAll"); }
  void LoadURL(const CefString& url) override;
  void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                         int start_line) override;
  bool IsMain() override { return is_main_; }
  bool IsFocused() override { return is_main_; }
  CefString GetName() override { return name_; }
  CefString GetIdentifier() override { return identifier_; }
  CefRefPtr<CefFrame> GetParent() override;
  CefString GetURL() override { return url_; }
  CefRefPtr<CefBrowser> GetBrowser() override;
  void SendProcessMessage(CefProcessId target_process,
                          CefRefPtr<CefProcessMessage> message) override;

  const std::string& identifier() const { return identifier_; }
  const std::string& url() const { return url_; }
  void set_url(const std::string& url) { url_ = url; }
  bool loading() const { return loading_; }
  void set_loading(bool loading) { loading_ = loading; }
  // The browser is gone; the frame stays readable but does nothing.
  void Orphan() { browser_ = nullptr; }

 private:
  void Record(const char* name);
  // Records the editing command |name| and, with the engine, does it in the
  // page as |command| (engine::EnginePage::Edit).
  void Edit(const char* name, const char* command);

  BrowserImpl* browser_;  // owns the frame; cleared when the browser goes
  std::string identifier_;
  std::string name_;
  bool is_main_;
  std::string url_;
  bool loading_ = false;
  IMPLEMENT_REFCOUNTING(FrameImpl);
};

#endif  // CEF_SRC_FRAME_IMPL_H_
