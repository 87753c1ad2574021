/*
 * Tests ResolveUiUrl with the runtime started on a chosen command line and executable path, and
 * ShowsInterfacePage with a table of interface pages and candidate URLs. Each fixture test calls
 * Start first. TearDown drops the path override and shuts the runtime down so the next test can
 * initialise it again.
 */
#include "startup/ui_url.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "include/cef_app.h"
#include "include/test/cef_test_control.h"
#include "startup/startup_url.h"

namespace {

class UiUrlTest : public testing::Test {
 protected:
  void Start(const std::wstring& command_line) {
    // The command line is set before CefInitialize so GetGlobalCommandLine returns it afterwards.
    cef_test::SetGlobalCommandLine(command_line);
    CefSettings settings;
    ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr));
  }
  void TearDown() override {
    cef_test::ClearPathOverride(PK_FILE_EXE);
    CefShutdown();
  }
};

TEST_F(UiUrlTest, IndexPageBesideTheExecutableGetsTheStartUrlEncoded) {
  Start(L"tavrin.exe");
  cef_test::OverridePath(PK_FILE_EXE, L"C:\\Program Files\\Tavrin\\tavrin.exe");
  const std::string index = FilePathToUrl(L"C:\\Program Files\\Tavrin\\app\\src\\index.html");
  // Pins the expected index URL, whose blank in Program Files appears as %20, before comparing
  // against it.
  ASSERT_EQ(index, "file:///C:/Program%20Files/Tavrin/app/src/index.html");

  EXPECT_EQ(ResolveUiUrl(""), index);
  // The colon, the slashes and the blank are escaped; no blank becomes "+".
  EXPECT_EQ(ResolveUiUrl("https://example.com/a b?x=1&y=\xC3\xBC"),
            index + "?open=https%3A%2F%2Fexample.com%2Fa%20b%3Fx%3D1%26y%3D%C3%BC");
}

TEST_F(UiUrlTest, WithoutTheExecutablesPathThePageIsBlank) {
  Start(L"tavrin.exe");
  // An empty executable path yields about:blank whether or not a start URL is given.
  cef_test::OverridePath(PK_FILE_EXE, L"");
  EXPECT_EQ(ResolveUiUrl(""), "about:blank");
  EXPECT_EQ(ResolveUiUrl("https://example.com/"), "about:blank");
}

TEST_F(UiUrlTest, SwitchPageIsUsedUnchangedWithoutTheStartUrl) {
  Start(L"tavrin.exe --tavrin-ui-url=http://127.0.0.1:5173/?dev=1");
  // The switch value is returned as given; the start URL is not appended to it.
  EXPECT_EQ(ResolveUiUrl("https://example.com/"), "http://127.0.0.1:5173/?dev=1");
}

TEST(InterfacePageTest, IsTheSameFileOrTheSameOriginOrTheSamePage) {
  const InterfacePage built_in{"file:///C:/Tavrin/app/src/index.html", false};
  const InterfacePage from_switch{"http://127.0.0.1:5173/", true};
  const InterfacePage file_from_switch{"file:///D:/ui/index.html", true};
  const InterfacePage data_from_switch{"data:text/html,<b>ui</b>", true};
  struct Case {
    const InterfacePage* page;
    const char* url;
    bool expected;
  };
  const Case cases[] = {
      {&built_in, "file:///C:/Tavrin/app/src/index.html", true},
      {&built_in, "file:///C:/Tavrin/app/src/index.html?open=https%3A%2F%2Fa.b#x", true},
      {&built_in, "file:///C:/Tavrin/app/src/other.html", false},
      {&built_in, "file:///C:/Tavrin/app/src/index.html/../evil.html", false},
      {&built_in, "https://example.com/index.html", false},
      {&built_in, "", false},
      {&built_in, "about:blank", false},
      {&from_switch, "http://127.0.0.1:5173/settings?x=1", true},
      {&from_switch, "http://127.0.0.1:5174/", false},
      {&from_switch, "https://127.0.0.1:5173/", false},
      {&from_switch, "http://localhost:5173/", false},
      {&from_switch, "file:///C:/Tavrin/app/src/index.html", false},
      {&file_from_switch, "file:///D:/ui/index.html?open=x", true},
      {&file_from_switch, "file:///D:/ui/attack.html", false},
      {&data_from_switch, "data:text/html,<b>ui</b>", true},
      {&data_from_switch, "data:text/html,<b>other</b>", false},
      {&data_from_switch, "https://example.com/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowsInterfacePage(c.url, *c.page), c.expected) << c.page->url << " vs " << c.url;
  }
}

}  // namespace
