/*
 * Records every download for tests: it accepts each one into |target| without a dialog, and logs
 * each progress report as text such as "running 1000/2000". OnBeforeDownload stores the browser
 * id, suggested name and URL. OnDownloadUpdated stores the latest path and callback, and may
 * cancel or pause the item. Tests poll Saw and Ended on the log until the state they wait for
 * shows up.
 */
#ifndef CEF_TESTS_ENGINE_DOWNLOAD_CLIENT_H_
#define CEF_TESTS_ENGINE_DOWNLOAD_CLIENT_H_

#include <algorithm>
#include <string>
#include <vector>

#include "include/cef_download_handler.h"
#include "tests/browser_test_support.h"

namespace engine_test {

// Saves every download to |target|, and cancels or pauses it at its first
// update with bytes when told to. Each update is kept as "state
// received/total"; the last update's callback stays at hand.
class DownloadClient : public views_test::TestClient, public CefDownloadHandler {
 public:
  using TestClient::TestClient;
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }

  bool OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> item,
                        const CefString& suggested_name,
                        CefRefPtr<CefBeforeDownloadCallback> callback) override {
    seen_browser = browser->GetIdentifier();
    suggested = suggested_name.ToString();
    url = item->GetURL().ToString();
    callback->Continue(target, false);
    return true;
  }
  void OnDownloadUpdated(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem> item,
                         CefRefPtr<CefDownloadItemCallback> callback) override {
    // The checks run in this order and the first true one wins, so an item that reports complete
    // logs "complete" even if a later flag is also set.
    const char* state = item->IsComplete()      ? "complete"
                        : item->IsCanceled()    ? "canceled"
                        : item->IsInterrupted() ? "interrupted"
                        : item->IsPaused()      ? "paused"
                                                : "running";
    updates.push_back(std::string(state) + " " + std::to_string(item->GetReceivedBytes()) + "/" +
                      std::to_string(item->GetTotalBytes()));
    path = item->GetFullPath().ToString();
    control = callback;
    // Cancel and pause act only on a running, unpaused item that already has bytes. That way they
    // never fire at the zero-byte start or after the item has finished.
    if (!item->IsInProgress() || item->IsPaused() || item->GetReceivedBytes() == 0) return;
    if (cancel) callback->Cancel();
    // The flag is cleared before pausing, so a resumed download is not paused a second time.
    if (pause) {
      pause = false;
      callback->Pause();
    }
  }

  bool Saw(const std::string& update) const {
    return std::find(updates.begin(), updates.end(), update) != updates.end();
  }
  bool Ended(const std::string& state) const {
    // rfind at position 0 is a prefix test. The trailing space keeps "pause" from matching "paused
    // 5/10".
    return !updates.empty() && updates.back().rfind(state + " ", 0) == 0;
  }

  std::string target;
  bool cancel = false;
  bool pause = false;  // once
  CefRefPtr<CefDownloadItemCallback> control;
  int seen_browser = 0;
  std::string suggested;
  std::string url;
  std::string path;
  std::vector<std::string> updates;
  IMPLEMENT_REFCOUNTING(DownloadClient);
};

}  // namespace engine_test

#endif  // CEF_TESTS_ENGINE_DOWNLOAD_CLIENT_H_
