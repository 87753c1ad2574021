#ifndef CEF_TESTS_RUNTIME_FIXTURE_H_
#define CEF_TESTS_RUNTIME_FIXTURE_H_

#include <gtest/gtest.h>

#include <functional>

#include "include/base/cef_bind.h"
#include "include/cef_app.h"
#include "include/wrapper/cef_closure_task.h"

// Starts the runtime for one test and shuts it down after it.
class RuntimeTest : public testing::Test {
 protected:
  void SetUp() override {
    CefSettings settings;
    ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr));
  }
  void TearDown() override { CefShutdown(); }
};

// A closure from a lambda, for posting.
inline base::OnceClosure Closure(std::function<void()> body) {
  return base::BindOnce([](std::function<void()> f) { f(); }, std::move(body));
}

#endif  // CEF_TESTS_RUNTIME_FIXTURE_H_
