#ifndef CEF_INCLUDE_TEST_CEF_TEST_ENGINE_H_
#define CEF_INCLUDE_TEST_CEF_TEST_ENGINE_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_frame.h"

// Controls of the engine backend for tests only (see the README's "The
// engine"). All run on the UI thread.
namespace cef_test {

// True when the runtime's browsers are backed by the engine.
bool EngineRunning();

// Runs window messages and runtime tasks until |condition| holds, at most
// |timeout_ms|; returns whether it held. A limit only for a test that
// would otherwise hang: the wait ends as soon as the condition holds.
bool RunUntil(const std::function<bool()>& condition, int timeout_ms);

// Evaluates |expression| in the main world of |frame| (the main frame when
// null) and waits for the result, at most |timeout_ms|: the value as JSON
// text, or nothing when the evaluation threw, timed out or the page is
// gone. A promise is waited for.
std::optional<std::string> EvaluateInPage(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                          const std::string& expression, int timeout_ms);

// How many of the page's frames the engine has painted into |browser|'s
// render widget.
int EngineFramesShown(CefRefPtr<CefBrowser> browser);

// The colour (0xRRGGBB) at |x|,|y| (DIP of the view) in the newest picture
// of |browser|'s page window that the engine drew, shown or not; nothing
// without one (the pixel path only).
std::optional<unsigned> EngineWindowColourAt(CefRefPtr<CefBrowser> browser, int x, int y);

// Plays a machine too busy to answer the engine at once: every screencast
// frame is acknowledged |delay_ms| later (0, the default, at once). Kept
// until set again, also across CefShutdown. Any thread.
void SetEngineFrameAckDelay(int delay_ms);

// Plays a machine too busy to run the script of the runtime's extension in
// the engine at once: the script of each extension loaded later runs
// |delay_ms| after its worker starts (0, the default, at once). Kept until
// set again, also across CefShutdown. Any thread.
void SetEngineExtensionScriptDelay(int delay_ms);

// The URLs (as the engine names them) of the engine's page targets in this
// runtime's browser context, in the engine's order; nothing on error.
std::vector<std::string> EngineTargets(int timeout_ms);

// Whether the engine mutes the sound of |browser|'s page, as the engine's
// own tab state says, waiting at most |timeout_ms|; nothing when the page's
// target does not exist yet or the engine could not be asked.
std::optional<bool> EngineAudioMuted(CefRefPtr<CefBrowser> browser, int timeout_ms);

}  // namespace cef_test

#endif  // CEF_INCLUDE_TEST_CEF_TEST_ENGINE_H_
