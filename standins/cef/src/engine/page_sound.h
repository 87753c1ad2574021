#ifndef CEF_SRC_ENGINE_PAGE_SOUND_H_
#define CEF_SRC_ENGINE_PAGE_SOUND_H_

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_values.h"

namespace engine {

class Engine;

// Mutes pages in the engine. The protocol has no command for it, so an
// extension of this runtime's is loaded into the engine the first time a
// page is muted; its worker in the runtime's browser context mutes the
// page's tab, as the engine's own tab menu would, so that nothing the page
// does brings its sound back. The runtime reaches that worker as a target
// of its own; the extension offers nothing to pages. UI thread.
class PageSound {
 public:
  explicit PageSound(Engine& engine);
  // Removes the extension from the engine, and its files.
  ~PageSound();
  PageSound(const PageSound&) = delete;
  PageSound& operator=(const PageSound&) = delete;

  // Mutes or unmutes the page of the target |target_id|. Unmuting a page
  // while no page was ever muted has nothing to do.
  void SetMuted(const std::string& target_id, bool muted);
  // Whether the engine mutes the page of |target_id| (tests): |done| gets
  // true or false, or nothing when it could not be asked.
  void ReadMuted(const std::string& target_id, std::function<void(std::optional<bool>)> done);
  // A target of the engine appeared: the extension's worker, maybe.
  void OnTargetCreated(CefRefPtr<CefDictionaryValue> info);

 private:
  enum class State { kNotLoaded, kLoading, kAwaitingWorker, kAttaching, kReady, kFailed };
  // A call of the worker's, sent once it is ready; |done| gets the value,
  // or null when the call failed.
  struct Call {
    std::string expression;
    std::function<void(CefRefPtr<CefValue> value)> done;
  };

  void Queue(Call call);
  void Load();
  void OnLoaded(const std::string& extension_id);
  bool IsWorker(CefRefPtr<CefDictionaryValue> info) const;
  void AttachWorker(const std::string& target_id);
  void OnWorkerAttached(const std::string& session_id);
  // Asks the worker whether its script has run, again a little later while
  // it has not, |checks_left| times at most.
  void CheckScriptHasRun(int checks_left);
  void OnReady();
  void Fail();
  void Run(Call call);

  Engine& engine_;
  State state_ = State::kNotLoaded;
  std::filesystem::path folder_;  // the extension's files, while loaded
  std::string extension_id_;
  std::string worker_session_;
  std::vector<Call> waiting_;  // calls made before the worker was ready
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Tests: the extension's worker runs its script this long after it starts
// (0: at once), as on a machine too busy to run it at once.
std::atomic<int>& ExtensionScriptDelayMs();

}  // namespace engine

#endif  // CEF_SRC_ENGINE_PAGE_SOUND_H_
