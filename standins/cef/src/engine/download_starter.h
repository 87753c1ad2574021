#ifndef CEF_SRC_ENGINE_DOWNLOAD_STARTER_H_
#define CEF_SRC_ENGINE_DOWNLOAD_STARTER_H_

#include <map>
#include <memory>
#include <string>

#include "include/cef_browser.h"
#include "src/engine/devtools_message.h"

namespace engine {

class Engine;

// Downloads a URL for a browser, as StartDownload asks: a blank page of the
// profile, never shown, asks for the URL and the engine's answer is made an
// attachment, so that the engine downloads it whatever its type. The page
// goes once the download has begun or the request has failed. UI thread.
class DownloadStarter {
 public:
  explicit DownloadStarter(Engine& engine) : engine_(engine) {}
  DownloadStarter(const DownloadStarter&) = delete;
  DownloadStarter& operator=(const DownloadStarter&) = delete;

  void Start(CefRefPtr<CefBrowser> browser, const std::string& url);
  // Events of a starter page's session; false when |event| is not one.
  bool OnEvent(const DevToolsMessage& event);
  // The browser that asked for the download begun in the engine frame
  // |frame_id|, whose page then goes; null when no starter page holds it.
  CefRefPtr<CefBrowser> TakeBrowserOf(const std::string& frame_id);

 private:
  struct Starter {
    CefRefPtr<CefBrowser> browser;
    std::string url;
    std::string session;
  };

  void OnCreated(const std::string& target_id);
  void OnAttached(const std::string& target_id, const std::string& session);
  void OnResponse(const std::string& session, CefRefPtr<CefDictionaryValue> params);
  void Finish(const std::string& target_id);

  Engine& engine_;
  std::map<std::string, Starter> starters_;  // by the page's target id
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_DOWNLOAD_STARTER_H_
