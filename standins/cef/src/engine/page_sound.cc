/*
 * Loads a muting extension into the engine on first use and forwards mute calls to its service
 * worker. Every call goes through Queue: it runs when ready, fails when loading has failed, and
 * otherwise waits in waiting_, where the first waiting call starts Load. Loading writes the files,
 * sends Extensions.loadUnpacked, and finds the worker through Target.getTargets or
 * OnTargetCreated. It then attaches and polls until the worker's script has run. OnReady or Fail
 * drains waiting_, and the destructor uninstalls the extension and deletes its folder.
 */
#include "src/engine/page_sound.h"

#include <fstream>
#include <utility>

#include "engine/sound_extension_manifest.h"
#include "engine/sound_extension_worker.h"
#include "include/wrapper/cef_closure_task.h"
#include "src/engine/engine.h"
#include "src/engine/own_temp_folder.h"
#include "src/engine/script_literal.h"

namespace engine {
namespace {

CefRefPtr<CefDictionaryValue> Params() { return CefDictionaryValue::Create(); }

bool WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // The stream's state after writing shows whether both opening and writing succeeded.
  return static_cast<bool>(file);
}

// The worker's script, run |delay_ms| late when a test plays a busy machine.
std::string WorkerScript(int delay_ms) {
  if (delay_ms <= 0) return std::string(kSoundExtensionWorker);
  // With delay_ms 500, the script body is wrapped in setTimeout(() => {...}, 500).
  return "setTimeout(() => {\n" + std::string(kSoundExtensionWorker) + "\n}, " +
         std::to_string(delay_ms) + ");\n";
}

// Whether the worker's script has run, as its functions say: the engine
// runs the first evaluation in a worker that has just started before its
// script.
constexpr char kScriptHasRun[] = "typeof self.isTargetMuted === 'function'";
// How often, and how far apart, the worker is asked before it counts as
// failed.
constexpr int kScriptChecks = 200;
// With 200 checks 50 ms apart, the worker has about ten seconds to run its script before loading
// fails.
constexpr int64_t kScriptCheckIntervalMs = 50;

// A folder of its own for the extension's files, written there; empty when
// it cannot be made.
std::filesystem::path WriteExtension() {
  const std::filesystem::path folder = MakeOwnTempFolder(L"tavrin-engine-extension");
  // An empty path tells Load that the extension could not be written.
  if (folder.empty()) return {};
  std::error_code error;
  if (!WriteFile(folder / L"manifest.json", kSoundExtensionManifest) ||
      !WriteFile(folder / L"worker.js", WorkerScript(ExtensionScriptDelayMs()))) {
    // A partly written folder is removed, and errors from that removal are ignored.
    std::filesystem::remove_all(folder, error);
    return {};
  }
  return folder;
}

}  // namespace

PageSound::PageSound(Engine& engine) : engine_(engine) {}

PageSound::~PageSound() {
  // The engine runs one such extension at a time: a second one loaded
  // beside it, as the next run of the runtime would, makes it crash.
  if (!extension_id_.empty()) {
    CefRefPtr<CefDictionaryValue> params = Params();
    params->SetString("id", extension_id_);
    engine_.Send("Extensions.uninstall", params);
  }
  std::error_code error;
  // The error_code overload reports failures through |error| instead of throwing, which suits a
  // destructor.
  if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
}

void PageSound::SetMuted(const std::string& target_id, bool muted) {
  // Unmuting before anything was loaded returns here, so the extension is never loaded just to
  // unmute.
  if (!muted && state_ == State::kNotLoaded) return;
  Queue({"setTargetMuted(" + ScriptLiteral(target_id) + ", " + (muted ? "true" : "false") + ")",
         [](CefRefPtr<CefValue>) {}});
}

void PageSound::ReadMuted(const std::string& target_id,
                          std::function<void(std::optional<bool>)> done) {
  // Only a boolean result counts; a failed call or any other value gives nullopt.
  Queue({"isTargetMuted(" + ScriptLiteral(target_id) + ")", [done](CefRefPtr<CefValue> value) {
           if (value && value->GetType() == VTYPE_BOOL) {
             done(value->GetBool());
           } else {
             done(std::nullopt);
           }
         }});
}

void PageSound::Queue(Call call) {
  switch (state_) {
    case State::kReady:
      Run(std::move(call));
      return;
    case State::kFailed:
      // Once loading has failed it is never retried: every later call fails at once with null.
      call.done(nullptr);
      return;
    case State::kNotLoaded:
      waiting_.push_back(std::move(call));
      // Load comes after the push because it can fail synchronously, and Fail then answers this
      // call as well.
      Load();
      return;
    default:
      // The states between loading and ready only park the call; the load already under way drains
      // it.
      waiting_.push_back(std::move(call));
      return;
  }
}

void PageSound::Load() {
  // Set first so that calls queued during the load only wait.
  state_ = State::kLoading;
  folder_ = WriteExtension();
  const std::string engine_folder =
      folder_.empty() ? std::string() : engine_.files().ToEnginePath(folder_.wstring());
  if (engine_folder.empty()) {
    Fail();
    return;
  }
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("path", engine_folder);
  // The runtime's pages live in a browser context of their own, which the
  // engine counts as off the record; the extension runs a worker in each.
  params->SetBool("enableInIncognito", true);
  engine_.Send("Extensions.loadUnpacked", params, std::string(),
               [this](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
                 if (!error.empty()) {
                   Fail();
                   return;
                 }
                 // IsWorker needs the extension id before it can match the worker's URL.
                 OnLoaded(result->GetString("id"));
               });
}

void PageSound::OnLoaded(const std::string& extension_id) {
  extension_id_ = extension_id;
  state_ = State::kAwaitingWorker;
  // The worker may have started before the extension's id was known here;
  // otherwise it is announced (OnTargetCreated) after this answer.
  engine_.Send("Target.getTargets", Params(), std::string(),
               [this](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
                 // The worker may already have been attached through OnTargetCreated while this
                 // reply was pending.
                 if (state_ != State::kAwaitingWorker) return;
                 CefRefPtr<CefListValue> infos = error.empty() ? result->GetList("targetInfos")
                                                               : nullptr;
                 for (size_t i = 0; infos && i < infos->GetSize(); ++i) {
                   // Only the first matching worker is attached; if none is listed,
                   // OnTargetCreated waits for it.
                   if (IsWorker(infos->GetDictionary(i))) {
                     AttachWorker(infos->GetDictionary(i)->GetString("targetId"));
                     return;
                   }
                 }
               });
}

void PageSound::OnTargetCreated(CefRefPtr<CefDictionaryValue> info) {
  if (state_ == State::kAwaitingWorker && IsWorker(info)) AttachWorker(info->GetString("targetId"));
}

// A target matches only if it is a service worker in the runtime's browser context whose URL
// starts with the extension scheme and this extension's id. For example, an id "abc" needs a URL
// beginning with that scheme's "//abc/".
bool PageSound::IsWorker(CefRefPtr<CefDictionaryValue> info) const {
  return info && info->GetString("type") == "service_worker" &&
         info->GetString("browserContextId") == engine_.browser_context() &&
         info->GetString("url").ToString().rfind("chrome-extension://" + extension_id_ + "/", 0) ==
             0;
}

void PageSound::AttachWorker(const std::string& target_id) {
  // Leaving kAwaitingWorker here keeps a second report of the same worker from attaching it again.
  state_ = State::kAttaching;
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("targetId", target_id);
  // A flattened session lets later commands reach the worker by session id, as Run does.
  params->SetBool("flatten", true);
  // While the runtime stays attached the engine does not stop the worker
  // when it idles.
  engine_.Send("Target.attachToTarget", params, std::string(),
               [this](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
                 if (!error.empty()) {
                   Fail();
                   return;
                 }
                 OnWorkerAttached(result->GetString("sessionId"));
               });
}

void PageSound::OnWorkerAttached(const std::string& session_id) {
  worker_session_ = session_id;
  CheckScriptHasRun(kScriptChecks);
}

void PageSound::CheckScriptHasRun(int checks_left) {
  CefRefPtr<CefDictionaryValue> probe = Params();
  probe->SetString("expression", kScriptHasRun);
  probe->SetBool("returnByValue", true);
  // A weak handle on alive_: replies and delayed checks that arrive after destruction find it
  // expired and stop.
  std::weak_ptr<bool> alive = alive_;
  engine_.Send("Runtime.evaluate", probe, worker_session_,
               [this, alive, checks_left](CefRefPtr<CefDictionaryValue> result,
                                          const std::string& error) {
                 if (!alive.lock()) return;
                 CefRefPtr<CefDictionaryValue> value =
                     error.empty() ? result->GetDictionary("result") : nullptr;
                 // True means the script's functions exist; a reply with a value that is false
                 // schedules another check.
                 if (value && value->GetBool("value")) {
                   OnReady();
                 } else if (value && checks_left > 1) {
                   // Each retry passes one fewer check, so a false result on the last check fails
                   // the load.
                   CefPostDelayedTask(TID_UI,
                                      base::BindOnce(
                                          [](std::weak_ptr<bool> still, PageSound* sound,
                                             int left) {
                                            if (still.lock()) sound->CheckScriptHasRun(left);
                                          },
                                          alive, this, checks_left - 1),
                                      kScriptCheckIntervalMs);
                 } else {
                   // An error, or a reply without a result, fails the load at once, however many
                   // checks are left.
                   Fail();
                 }
               });
}

void PageSound::OnReady() {
  state_ = State::kReady;
  // A moved-from vector is only valid but unspecified, so the clear that follows makes sure
  // waiting_ is empty.
  std::vector<Call> calls = std::move(waiting_);
  waiting_.clear();
  for (Call& call : calls) Run(std::move(call));
}

void PageSound::Fail() {
  state_ = State::kFailed;
  std::vector<Call> calls = std::move(waiting_);
  waiting_.clear();
  for (Call& call : calls) call.done(nullptr);
}

void PageSound::Run(Call call) {
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("expression", call.expression);
  params->SetBool("awaitPromise", true);
  params->SetBool("returnByValue", true);
  auto done = std::move(call.done);
  const int sent =
      engine_.Send("Runtime.evaluate", params, worker_session_,
                   [done](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
                     // A script exception counts as a failure, just like a protocol error.
                     if (!error.empty() || result->HasKey("exceptionDetails")) {
                       done(nullptr);
                       return;
                     }
                     // returnByValue makes the worker's value arrive here as plain data, e.g. the
                     // bool from isTargetMuted.
                     done(result->GetDictionary("result")->GetValue("value"));
                   });
  // A Send result of 0 counts as not sent, and the caller hears null right away.
  if (sent == 0) done(nullptr);
}

std::atomic<int>& ExtensionScriptDelayMs() {
  // One process-wide value, read when the extension files are written; changing it afterwards does
  // not affect a worker already written.
  static std::atomic<int> delay{0};
  return delay;
}

}  // namespace engine
