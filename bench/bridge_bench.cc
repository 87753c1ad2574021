// Measures the native bridge inside a whole browser process (the runtime, the
// main window and the interface page, as the tests start it): queries per
// second through the message router for "hello" and "getRuntimeState" from
// the interface page and for a query that a tab page is refused, and the
// time to raise one interface event.
//
//   bridge_bench [ROUNDS]   (default 100000 per measurement; "getRuntimeState"
//                            takes at most 2000, as its display lookup is slow
//                            under Wine)

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "browser/test_browser_process.h"
#include "include/test/cef_test_query.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sends |request| |rounds| times from the main frame of |browser|; returns
// queries per second, or 0 when any query did not get exactly one answer.
double QueriesPerSecond(CefRefPtr<CefBrowser> browser, const std::string& request, int rounds) {
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  const Clock::time_point start = Clock::now();
  cef_test::QueryId last = 0;
  for (int i = 0; i < rounds; ++i) last = cef_test::SendQuery(browser, frame, request);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (last == 0 || cef_test::GetAnswers(last).size() != 1) return 0;
  return rounds / seconds;
}

double MicrosecondsPerEvent(TavrinHandler& handler, int rounds) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < rounds; ++i) {
    CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
    event->SetString("type", "navigation");
    event->SetString("tabId", "tab-1");
    event->SetString("url", "https://example.com/a/page?q=1");
    event->SetString("title", "Örnek sayfa \"başlık\"");
    event->SetBool("canGoBack", true);
    event->SetBool("canGoForward", false);
    event->SetBool("isLoading", false);
    handler.DispatchUiEvent(event);
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / rounds;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (rounds <= 0) return 2;
  TestBrowserProcess process;
  if (!process.Start()) return 1;
  if (!process.handler().OpenUrlInTab("bench", "https://example.com/", true)) return 1;
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> tab = process.TabBrowser("bench");
  if (!tab) return 1;

  std::printf("hello (interface)            %10.0f queries/s\n",
              QueriesPerSecond(process.ui_browser(), R"({"action":"hello"})", rounds));
  std::printf("getRuntimeState (interface)  %10.0f queries/s\n",
              QueriesPerSecond(process.ui_browser(), R"({"action":"getRuntimeState"})",
                               std::min(rounds, 2000)));
  std::printf("hello (tab page, refused)    %10.0f queries/s\n",
              QueriesPerSecond(tab, R"({"action":"hello"})", rounds));
  std::printf("navigation event             %10.2f us/event\n",
              MicrosecondsPerEvent(process.handler(), rounds));

  tab = nullptr;
  const bool ended = process.CloseAsUserAndRunLoop();
  process.Shutdown();
  return ended ? 0 : 1;
}
