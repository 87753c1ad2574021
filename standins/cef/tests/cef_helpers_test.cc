/*
 * Checks CEF_REQUIRE_UI_THREAD after CefInitialize. On the initializing thread the check passes
 * and no log file appears. On any other thread it ends the process with "Check failed", both on
 * stderr and in the log file named through CefSettings.
 */
#include "include/wrapper/cef_helpers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "include/cef_app.h"

namespace {

std::filesystem::path LogPath() {
  // Fixed, since the death test's child process computes it again.
  return std::filesystem::temp_directory_path() / "cef-helpers-test.log";
}

// log_file is a cef_string_t field of the settings record, so the path is written through an
// attached CefString.
void InitializeWithLog(const std::filesystem::path& log) {
  CefSettings settings;
  CefString(&settings.log_file) = log.wstring();
  CefInitialize(CefMainArgs(), settings, nullptr, nullptr);
}

TEST(CefHelpersTest, UiThreadCheckPassesOnTheUiThread) {
  const std::filesystem::path log = LogPath();
  std::filesystem::remove(log);
  InitializeWithLog(log);
  CEF_REQUIRE_UI_THREAD();
  CefShutdown();
  // If the log file is absent, the passing check wrote nothing to the log.
  EXPECT_FALSE(std::filesystem::exists(log));
}

TEST(CefHelpersDeathTest, UiThreadCheckOffTheUiThreadLogsAndEndsTheProcess) {
  const std::filesystem::path log = LogPath();
  std::filesystem::remove(log);
  // EXPECT_DEATH runs the block in a child process. The parent never initializes the runtime here
  // and only reads the log the child left behind.
  EXPECT_DEATH(
      {
        InitializeWithLog(log);
        std::thread([] { CEF_REQUIRE_UI_THREAD(); }).join();
      },
      "Check failed");
  std::ifstream file(log);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("Check failed"), std::string::npos) << text.str();
  file.close();
  std::filesystem::remove(log);
}

}  // namespace
