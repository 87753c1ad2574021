#ifndef CEF_INCLUDE_TEST_CEF_TEST_CONTROL_H_
#define CEF_INCLUDE_TEST_CEF_TEST_CONTROL_H_

#include <cstdint>
#include <map>
#include <string>

#include "include/cef_base.h"

// Controls of the runtime for tests only; product code never calls them.
namespace cef_test {

// Delayed tasks then wait for AdvanceClock instead of real time. Lasts until
// CefShutdown; may be called before or after CefInitialize.
void UseManualClock();
// UI thread, manual clock only: moves the clock forward by |ms| step by step,
// running each task whose due time is reached, in (due time, posting) order,
// tasks posted meanwhile included; the clock ends at the target.
void AdvanceClock(int64_t ms);
// UI thread: runs every task that is due, those posted by them included,
// without a message loop. Returns how many ran.
int RunPendingTasks();

// The process command line that the next CefInitialize builds its global
// command line from, instead of GetCommandLineW(). Cleared by CefShutdown.
void SetGlobalCommandLine(const CefString& command_line);

// CefGetPath answers |path| for |key| until ClearPathOverride(key); an empty
// |path| makes it fail for |key|, as for a path it cannot find.
void OverridePath(PathKey key, const CefString& path);
void ClearPathOverride(PathKey key);

// The settings given to the latest CefInitialize, successful or not, by
// field name of cef_settings_t: numbers in decimal, strings in UTF-8. Empty
// before the first call; kept past CefShutdown.
std::map<std::string, std::string> GetInitializeSettings();

}  // namespace cef_test

#endif  // CEF_INCLUDE_TEST_CEF_TEST_CONTROL_H_
