#include <gtest/gtest.h>

#include "include/cef_app.h"
#include "include/test/cef_test_control.h"
#include "include/test/cef_test_engine.h"

namespace {

// An engine that is named but cannot be used is a failed start, not a
// browser that silently shows nothing.
TEST(EngineStartTest, ANamedEngineThatCannotBeReachedFailsTheStart) {
  for (const wchar_t* endpoint : {L"", L"http://127.0.0.1:9/not-a-websocket", L"ws://"}) {
    cef_test::SetGlobalCommandLine(std::wstring(L"test.exe --engine-devtools-url=") + endpoint);
    CefSettings settings;
    EXPECT_FALSE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr))
        << endpoint;
    EXPECT_EQ(CefGetExitCode(), CEF_INIT_ERROR_SYSTEM) << endpoint;
  }
  // The runtime can still start afterwards, without the engine.
  cef_test::SetGlobalCommandLine(L"test.exe");
  CefSettings settings;
  ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr));
  EXPECT_FALSE(cef_test::EngineRunning());
  CefShutdown();
}

}  // namespace
