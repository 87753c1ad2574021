#ifndef CEF_SRC_ENGINE_DOWNLOAD_STARTER_H_
#define CEF_SRC_ENGINE_DOWNLOAD_STARTER_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "include/cef_browser.h"
#include "src/engine/devtools_message.h"

namespace engine {

class Engine;

// Downloads a URL for a browser, as StartDownload asks: a blank page of the
// profile, never shown, asks for the URL and the engine's answer is made an
// attachment, so that the engine downloads it whatever its type. The page
// goes once the download has begun or the request has failed. A paused
// download is fetched again the same way. UI thread.
class DownloadStarter {
 public:
  // What a starter page's download is for: a browser's new download, or
  // the download |restarts| fetched again.
  struct Begun {
    CefRefPtr<CefBrowser> browser;
    uint32_t restarts = 0;
  };
  // Told the id of a download whose fetching again failed before it began.
  using RestartFailed = std::function<void(uint32_t id)>;

  DownloadStarter(Engine& engine, RestartFailed restart_failed)
      : engine_(engine), restart_failed_(std::move(restart_failed)) {}
  DownloadStarter(const DownloadStarter&) = delete;
  DownloadStarter& operator=(const DownloadStarter&) = delete;

  // Downloads |url| for |browser|, or, with |restarts|, again for that
  // download.
  void Start(CefRefPtr<CefBrowser> browser, const std::string& url, uint32_t restarts = 0);
  // Events of a starter page's session; false when |event| is not one.
  bool OnEvent(const DevToolsMessage& event);
  // What the download begun in the engine frame |frame_id| is for, whose
  // page then goes; nothing when no starter page holds it.
  std::optional<Begun> Take(const std::string& frame_id);

 private:
  struct Starter {
    Begun begun;
    std::string url;
    std::string session;
  };

  void OnCreated(const std::string& target_id);
  void OnAttached(const std::string& target_id, const std::string& session);
  void OnResponse(const std::string& session, CefRefPtr<CefDictionaryValue> params);
  // The request failed, or the page could not ask for it.
  void Fail(const std::string& target_id);
  void Finish(const std::string& target_id);

  Engine& engine_;
  const RestartFailed restart_failed_;
  std::map<std::string, Starter> starters_;  // by the page's target id
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_DOWNLOAD_STARTER_H_
