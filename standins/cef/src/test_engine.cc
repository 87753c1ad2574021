/*
 * Test controls over engine pages. RunUntil pumps the thread's window messages and pending tasks
 * until a condition holds or time runs out. Each query starts an asynchronous request whose reply
 * callback fills a shared outcome, then waits with RunUntil. The outcome is a shared_ptr captured
 * by the callback, so a reply that comes after the timeout still writes into live memory. Browsers
 * are looked up among the live ones, so an unknown browser or one without an engine page gives
 * nullopt or zero.
 */
#include "include/test/cef_test_engine.h"

#include <windows.h>

#include <chrono>
#include <memory>

#include "include/test/cef_test_control.h"
#include "src/browser_impl.h"
#include "src/engine/engine.h"
#include "src/engine/engine_page.h"
#include "src/engine/page_sound.h"
#include "src/engine/screencast_frames.h"

namespace cef_test {

bool EngineRunning() { return engine::Engine::Get() != nullptr; }

bool RunUntil(const std::function<bool()>& condition, int timeout_ms) {
  // A steady clock, so changes to the wall clock do not stretch or cut the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // The condition is checked before any pumping, so one that already holds returns true even
    // with a zero or negative timeout.
    if (condition()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    // Wake for window messages (tasks come as messages of the runtime's
    // window) or every so often to look again.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left, 50)),
                              QS_ALLINPUT);
    // Each wait lasts at most 50 ms. For example, a 120 ms timeout waits at most 50, 50 and 20 ms
    // between checks.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Tasks are also run directly after the messages are dispatched, on every pass.
    RunPendingTasks();
  }
}

namespace {

BrowserImpl* ImplOf(const CefRefPtr<CefBrowser>& browser) {
  for (const auto& live : LiveBrowsers()) {
    // A null browser matches nothing, so the result is null.
    if (browser && live->IsSame(browser)) return live.get();
  }
  return nullptr;
}

}  // namespace

int EngineFramesShown(CefRefPtr<CefBrowser> browser) {
  BrowserImpl* impl = ImplOf(browser);
  // 0 for an unknown browser or one without an engine page.
  return impl && impl->engine_page() ? impl->engine_page()->frames_shown() : 0;
}

std::optional<unsigned> EngineWindowColourAt(CefRefPtr<CefBrowser> browser, int x, int y) {
  BrowserImpl* impl = ImplOf(browser);
  if (!impl || !impl->engine_page()) return std::nullopt;
  return impl->engine_page()->NewestWindowColourAt(x, y);
}

void SetEngineFrameAckDelay(int delay_ms) { engine::FrameAckDelayMs() = delay_ms; }

void SetEngineExtensionScriptDelay(int delay_ms) { engine::ExtensionScriptDelayMs() = delay_ms; }

std::optional<std::string> EvaluateInPage(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                          const std::string& expression, int timeout_ms) {
  BrowserImpl* impl = ImplOf(browser);
  if (!impl || !impl->engine_page()) return std::nullopt;
  FrameImpl* target = impl->FrameFor(frame);
  // Null when FrameFor finds no frame for the caller's frame.
  if (!target) return std::nullopt;
  struct Outcome {
    bool done = false;
    std::optional<std::string> value;
  };
  auto outcome = std::make_shared<Outcome>();
  impl->engine_page()->Evaluate(target, expression, [outcome](std::optional<std::string> value) {
    outcome->done = true;
    outcome->value = std::move(value);
  });
  // A timeout and an evaluation without a value both give nullopt, so the caller cannot tell them
  // apart.
  if (!RunUntil([&] { return outcome->done; }, timeout_ms)) return std::nullopt;
  return outcome->value;
}

std::vector<std::string> EngineTargets(int timeout_ms) {
  engine::Engine* engine = engine::Engine::Get();
  if (!engine) return {};
  struct Outcome {
    bool done = false;
    std::vector<std::string> targets;
  };
  auto outcome = std::make_shared<Outcome>();
  const std::string context = engine->browser_context();
  engine->Send(
      "Target.getTargets", CefDictionaryValue::Create(), std::string(),
      [outcome, context](CefRefPtr<CefDictionaryValue> result, const std::string&) {
        outcome->done = true;
        CefRefPtr<CefListValue> infos = result->GetList("targetInfos");
        for (size_t i = 0; infos && i < infos->GetSize(); ++i) {
          CefRefPtr<CefDictionaryValue> info = infos->GetDictionary(i);
          // Keeps only page targets in this engine's browser context; targets of other contexts or
          // types are skipped.
          if (info->GetString("browserContextId") != context || info->GetString("type") != "page") {
            continue;
          }
          outcome->targets.push_back(info->GetString("url").ToString());
        }
      });
  // On timeout the list is whatever had been gathered, usually empty.
  RunUntil([&] { return outcome->done; }, timeout_ms);
  return outcome->targets;
}

std::optional<bool> EngineAudioMuted(CefRefPtr<CefBrowser> browser, int timeout_ms) {
  engine::Engine* engine = engine::Engine::Get();
  BrowserImpl* impl = ImplOf(browser);
  // The page must have a target id, because the mute state is read per target.
  if (!engine || !impl || !impl->engine_page() || impl->engine_page()->target_id().empty()) {
    return std::nullopt;
  }
  struct Outcome {
    bool done = false;
    std::optional<bool> muted;
  };
  auto outcome = std::make_shared<Outcome>();
  engine->sound().ReadMuted(impl->engine_page()->target_id(), [outcome](std::optional<bool> muted) {
    outcome->done = true;
    outcome->muted = muted;
  });
  // On timeout, nullopt.
  RunUntil([&] { return outcome->done; }, timeout_ms);
  return outcome->muted;
}

}  // namespace cef_test
