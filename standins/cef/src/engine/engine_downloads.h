#ifndef CEF_SRC_ENGINE_ENGINE_DOWNLOADS_H_
#define CEF_SRC_ENGINE_ENGINE_DOWNLOADS_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "include/cef_browser.h"
#include "include/cef_values.h"
#include "src/download_item_impl.h"
#include "src/engine/download_starter.h"

namespace engine {

class Engine;

// The engine's downloads, handed to the browsers' download handlers. The
// engine writes each download into a folder of this runtime's (as a file
// named by its id); once the handler's Continue has named the target and
// the engine has finished, the file is moved there. The engine cannot hold
// a download: pausing one stops it there, and resuming it fetches it again
// from its start, as a browser does when a server cannot send a file's
// rest. UI thread.
class EngineDownloads {
 public:
  // |folder| is the Windows path of the folder the engine writes into.
  EngineDownloads(Engine& engine, std::wstring folder);
  ~EngineDownloads();
  EngineDownloads(const EngineDownloads&) = delete;
  EngineDownloads& operator=(const EngineDownloads&) = delete;

  // Downloads |url| for |browser| (StartDownload).
  void Start(CefRefPtr<CefBrowser> browser, const std::string& url) {
    starter_.Start(browser, url);
  }
  // Events of the pages that start downloads; false when |event| is not one.
  bool OnSessionEvent(const DevToolsMessage& event) { return starter_.OnEvent(event); }

  // Browser.downloadWillBegin and Browser.downloadProgress.
  void OnWillBegin(CefRefPtr<CefDictionaryValue> params);
  void OnProgress(CefRefPtr<CefDictionaryValue> params);
  // The engine has gone: the downloads that have not ended are interrupted.
  void OnEngineGone();

  // The callbacks' side (engine_downloads.cc).
  void Continue(uint32_t id, const std::string& path);
  void Cancel(uint32_t id, bool by_engine);
  void Pause(uint32_t id);
  void Resume(uint32_t id);
  void ReportUpdate(uint32_t id);

 private:
  struct Download {
    std::string guid;  // the engine's download; empty while paused or restarting
    CefRefPtr<CefBrowser> browser;
    cef_internal::DownloadItemData data;
    bool continued = false;
    bool written = false;     // the engine has written the whole file
    bool restarting = false;  // a resumed download is being asked for again
  };

  Download* Find(uint32_t id);
  // The engine began the download |id| again as |guid|, or could not.
  void OnRestarted(uint32_t id, const std::string& guid);
  void OnRestartFailed(uint32_t id);
  void CancelInEngine(const std::string& guid);
  void PostUpdate(uint32_t id);
  // Moves the written file to its target: the download completes, or is
  // interrupted when the file cannot go there.
  void Finish(Download& download);

  Engine& engine_;
  DownloadStarter starter_{engine_, [this](uint32_t id) { OnRestartFailed(id); }};
  const std::wstring folder_;
  std::map<uint32_t, Download> downloads_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_ENGINE_DOWNLOADS_H_
