/*
 * Drives the real TavrinHandler in a TestBrowserProcess. SetUp opens tab t on an https page in a
 * visible layout and finishes its load. Menus are shown through cef_test helpers, and commands are
 * chosen by numeric id, from 26500 for back to 26512 for inspect. Effects are read from the
 * handler's stored menu and counters, the tab's host calls and navigations, the clipboard, the
 * interface events and the download records. The command line is set per test, so DevTools
 * switches can be turned on mid-test.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "browser/handlers_test_peer.h"
#include "browser/tavrin_handler_test_peer.h"
#include "browser/test_browser_process.h"
#include "common/clipboard_test_support.h"
#include "include/test/cef_test_handlers.h"

namespace {

using cef_test::ContextMenuTarget;
using Peer = HandlersTestPeer;

// The labels of a shown menu, "-" for separators.
std::vector<std::string> Labels(const cef_test::ShownContextMenu& menu) {
  std::vector<std::string> labels;
  // A command id of -1 marks a separator in a shown menu.
  for (const auto& item : menu.items) labels.push_back(item.command_id == -1 ? "-" : item.label);
  return labels;
}

std::vector<cef_test::HostCall> CallsNamed(CefRefPtr<CefBrowser> browser, const std::string& name) {
  std::vector<cef_test::HostCall> calls;
  for (const auto& call : cef_test::GetHostCalls(browser)) {
    if (call.name == name) calls.push_back(call);
  }
  return calls;
}

class ContextMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(process_.Start());
    // The directory name carries the process id, so concurrent test processes do not share it.
    download_dir_ = std::filesystem::temp_directory_path() /
                    (L"tavrin-menu-downloads-" + std::to_wstring(GetCurrentProcessId()));
    // No extra switches, so DevTools stays off unless a test turns it on.
    UseSwitches(L"");
    TavrinHandlerTestPeer::SetLayout(handler(), CefRect(0, 80, 600, 400), /*visible=*/true);
    ASSERT_TRUE(handler().OpenUrlInTab("t", "https://a.example/page", /*activate=*/true));
    // Tasks are run so the tab's browser exists before it is looked up and its load is finished.
    TestBrowserProcess::RunTasks();
    tab_ = process_.TabBrowser("t");
    ASSERT_TRUE(tab_);
    ASSERT_TRUE(cef_test::FinishLoad(tab_));
  }
  void TearDown() override {
    tab_ = nullptr;
    EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
    process_.Shutdown();
    std::error_code ignored;
    // Removal errors are ignored, so a leftover file cannot fail the teardown.
    std::filesystem::remove_all(download_dir_, ignored);
  }

  // The test instance's command line with |extra| switches.
  void UseSwitches(const std::wstring& extra) {
    // Replaces the whole global command line, so a later call drops switches an earlier call
    // added.
    cef_test::SetGlobalCommandLine(L"tavrin.exe --tavrin-test-instance --tavrin-download-dir=\"" +
                                   download_dir_.wstring() + L"\" " + extra);
  }

  TavrinHandler& handler() { return process_.handler(); }

  cef_test::ShownContextMenu ShowInTab(const ContextMenuTarget& target) {
    return cef_test::ShowContextMenu(tab_, tab_->GetMainFrame(), target);
  }

  TestBrowserProcess process_;
  std::filesystem::path download_dir_;
  CefRefPtr<CefBrowser> tab_;
};

TEST_F(ContextMenuTest, TabMenuIsKeptUntilDismissedAndItsCommandsActOnTheFrame) {
  ContextMenuTarget target;
  target.x = 12;
  target.y = 34;
  target.link_url = "https://a.example/more";
  target.page_url = "https://a.example/page";
  target.selection_text = "more";
  const cef_test::ShownContextMenu menu = ShowInTab(target);
  EXPECT_EQ(Labels(menu),
            (std::vector<std::string>{"Geri", "İleri", "Yenile", "-", "Kopyala", "Tümünü seç", "-",
                                      "Bağlantıyı yeni sekmede aç", "Bağlantıyı kopyala", "-",
                                      "Sayfayı kaydet", "Yazdır"}));
  EXPECT_FALSE(menu.items[0].enabled);  // no history yet
  // Showing the menu counts it once and stores the click's browser, URLs and point.
  EXPECT_EQ(Peer::ContextMenuCount(handler()), 1);
  const ContextMenuState& state = Peer::ContextMenu(handler());
  ASSERT_TRUE(state.browser);
  EXPECT_TRUE(state.browser->IsSame(tab_));
  EXPECT_EQ(state.linkUrl, "https://a.example/more");
  EXPECT_EQ(state.pageUrl, "https://a.example/page");
  EXPECT_EQ(state.x, 12);
  EXPECT_EQ(state.y, 34);

  // Choosing Kopyala runs Copy on the frame the menu was shown in. The menu is then dismissed,
  // which clears the stored state.
  EXPECT_EQ(cef_test::ChooseContextMenuCommand(26504), true);  // Kopyala
  const auto copies = CallsNamed(tab_, "Copy");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].frame_id, tab_->GetMainFrame()->GetIdentifier().ToString());
  EXPECT_EQ(Peer::ContextMenuDismissalCount(handler()), 1);
  EXPECT_FALSE(Peer::ContextMenu(handler()).browser);
  EXPECT_TRUE(Peer::ContextMenu(handler()).linkUrl.empty());
}

TEST_F(ContextMenuTest, NavigationAndPageCommands) {
  // A second page creates history, so Geri is enabled.
  tab_->GetMainFrame()->LoadURL("https://a.example/second");
  TestBrowserProcess::RunTasks();
  ASSERT_TRUE(cef_test::FinishLoad(tab_));

  ContextMenuTarget target;
  target.page_url = "https://a.example/second";
  ASSERT_TRUE(ShowInTab(target).items[0].enabled);
  EXPECT_EQ(cef_test::ChooseContextMenuCommand(26500), true);  // Geri
  ASSERT_FALSE(cef_test::GetNavigations(tab_).empty());
  EXPECT_EQ(cef_test::GetNavigations(tab_).back().kind, "back");

  // Each command needs its own shown menu, so the menu is shown again before Yazdır.
  ShowInTab(target);
  EXPECT_EQ(cef_test::ChooseContextMenuCommand(26511), true);  // Yazdır
  EXPECT_EQ(CallsNamed(tab_, "Print").size(), 1u);
}

TEST_F(ContextMenuTest, OpenLinkInNewTabIsAnEventAndCopyLinkUsesTheClipboard) {
  ContextMenuTarget target;
  // The quotes in the link test the escaping of the event's JSON; the clipboard receives the raw
  // text.
  target.link_url = "https://b.example/x?y=\"z\"";
  ShowInTab(target);
  EXPECT_EQ(cef_test::ChooseContextMenuCommand(26507), true);
  const std::vector<std::string> events = process_.UiEvents("open-url");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].find("\"disposition\":\"new-tab\""), std::string::npos) << events[0];
  EXPECT_NE(events[0].find("\"url\":\"https://b.example/x?y=\\\"z\\\"\""), std::string::npos)
      << events[0];

  ShowInTab(target);
  EXPECT_EQ(cef_test::ChooseContextMenuCommand(26508), true);
  EXPECT_EQ(ReadClipboardText(), L"https://b.example/x?y=\"z\"");
}

TEST_F(ContextMenuTest, SaveImageDownloadsFromATabButNotFromTheInterface) {
  ContextMenuTarget image;
  image.media_type = CM_MEDIATYPE_IMAGE;
  image.source_url = "https://a.example/cat.png";
  ShowInTab(image);
  // 26509 is Resmi kaydet, and it makes the tab's host start a download of the image.
  EXPECT_EQ(cef_test::ChooseContextMenuCommand(26509), true);
  const auto tab_downloads = CallsNamed(tab_, "StartDownload");
  ASSERT_EQ(tab_downloads.size(), 1u);
  EXPECT_EQ(tab_downloads[0].args, std::vector<std::string>{"https://a.example/cat.png"});
  // The engine then starts the download in that browser.
  const uint32_t from_tab =
      cef_test::StartDownload(tab_, "https://a.example/cat.png", "cat.png", 10);
  // The download the engine then starts in the tab is marked taken.
  EXPECT_TRUE(cef_test::GetDownload(from_tab)->taken);

  // A data image offers no save item.
  image.source_url = "data:image/png;base64,AAAA";
  const auto data_menu = ShowInTab(image);
  // For a data: source, no item has the save-image id.
  for (const auto& item : data_menu.items) EXPECT_NE(item.command_id, 26509);
  cef_test::DismissContextMenu();

  // The interface page may ask, but its download is refused.
  image.source_url = "https://a.example/cat.png";
  CefRefPtr<CefBrowser> ui = process_.ui_browser();
  EXPECT_EQ(Labels(cef_test::ShowContextMenu(ui, ui->GetMainFrame(), image)),
            std::vector<std::string>{"Resmi kaydet"});
  EXPECT_EQ(cef_test::ChooseContextMenuCommand(26509), true);
  // From the interface the request still reaches the host; the refusal comes when the download
  // starts.
  EXPECT_EQ(CallsNamed(ui, "StartDownload").size(), 1u);
  const uint32_t from_ui = cef_test::StartDownload(ui, "https://a.example/cat.png", "cat.png", 10);
  EXPECT_FALSE(cef_test::GetDownload(from_ui)->taken);
}

TEST_F(ContextMenuTest, InterfaceMenusHaveNoNavigationOrPageItems) {
  CefRefPtr<CefBrowser> ui = process_.ui_browser();
  ContextMenuTarget plain;
  plain.page_url = "https://ui.example/";
  const cef_test::ShownContextMenu empty = cef_test::ShowContextMenu(ui, ui->GetMainFrame(), plain);
  EXPECT_TRUE(empty.items.empty());
  EXPECT_FALSE(cef_test::DismissContextMenu());  // no menu was shown

  ContextMenuTarget field;
  field.editable = true;
  field.edit_flags = CM_EDITFLAG_CAN_PASTE;
  // Labels ignores the enabled state, so Kes and Kopyala appear here even though their flags are
  // off.
  EXPECT_EQ(Labels(cef_test::ShowContextMenu(ui, ui->GetMainFrame(), field)),
            (std::vector<std::string>{"Kes", "Kopyala", "Yapıştır", "Tümünü seç"}));
}

TEST_F(ContextMenuTest, InspectOnlyWithADevToolsSwitch) {
  ContextMenuTarget target;
  target.x = 5;
  target.y = 7;
  // Without a DevTools switch, no item has the inspect id.
  for (const auto& item : ShowInTab(target).items) EXPECT_NE(item.command_id, 26512);
  cef_test::DismissContextMenu();

  // Either switch alone adds a separator and İncele at the end.
  for (const wchar_t* devtools_switch : {L"--enable-devtools", L"--remote-debugging-port=9222"}) {
    UseSwitches(devtools_switch);
    const auto menu = ShowInTab(target);
    ASSERT_GE(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[menu.items.size() - 2].command_id, -1);
    EXPECT_EQ(menu.items.back().label, "İncele");
    cef_test::DismissContextMenu();
  }
  // The last switch set in the loop is still in force, so this menu offers inspect.
  ShowInTab(target);
  EXPECT_EQ(cef_test::ChooseContextMenuCommand(26512), true);
  const auto devtools = CallsNamed(tab_, "ShowDevTools");
  ASSERT_EQ(devtools.size(), 1u);
  // DevTools opens at the click point 5, 7.
  EXPECT_EQ(devtools[0].args, (std::vector<std::string>{"5", "7"}));
}

TEST_F(ContextMenuTest, DismissingAnotherBrowsersMenuKeepsTheStateButCounts) {
  ContextMenuTarget target;
  target.page_url = "https://a.example/page";
  ShowInTab(target);
  const int32_t dismissals = Peer::ContextMenuDismissalCount(handler());
  // Called directly with the interface browser, whose menu is not the stored one.
  handler().OnContextMenuDismissed(process_.ui_browser(), process_.ui_browser()->GetMainFrame());
  EXPECT_EQ(Peer::ContextMenuDismissalCount(handler()), dismissals + 1);
  EXPECT_TRUE(Peer::ContextMenu(handler()).browser);
  cef_test::DismissContextMenu();
  // The tab's own dismissal clears the stored menu.
  EXPECT_FALSE(Peer::ContextMenu(handler()).browser);
}

TEST_F(ContextMenuTest, CommandsOutsideTheMenusRangeAreLeftToTheRuntime) {
  ContextMenuTarget target;
  ShowInTab(target);
  // Null parameters make even the menu's own id return false.
  EXPECT_FALSE(
      handler().OnContextMenuCommand(tab_, tab_->GetMainFrame(), nullptr, 26504, EVENTFLAG_NONE));
  cef_test::DismissContextMenu();

  // The runtime's own commands and ids past the menu's last one, with the
  // parameters the engine passes: not the handler's, and nothing is done.
  target.link_url = "https://a.example/more";
  target.page_url = "https://a.example/page";
  CefRefPtr<CefContextMenuParams> params = cef_test::CreateContextMenuParams(target);
  const size_t calls_before = cef_test::GetHostCalls(tab_).size();
  const size_t navigations_before = cef_test::GetNavigations(tab_).size();
  // Ids just below and just above the menu's range, the runtime's own commands and the user
  // range's last id.
  const int outside[] = {MENU_ID_BACK,           MENU_ID_COPY, MENU_ID_PRINT,
                         MENU_ID_USER_FIRST - 1, 26513,        MENU_ID_USER_LAST};
  for (const int command : outside) {
    EXPECT_FALSE(
        handler().OnContextMenuCommand(tab_, tab_->GetMainFrame(), params, command, EVENTFLAG_NONE))
        << command;
  }
  EXPECT_EQ(cef_test::GetHostCalls(tab_).size(), calls_before);
  EXPECT_EQ(cef_test::GetNavigations(tab_).size(), navigations_before);
  // The same parameters with the menu's own id: the handler's.
  EXPECT_TRUE(
      handler().OnContextMenuCommand(tab_, tab_->GetMainFrame(), params, 26504, EVENTFLAG_NONE));
  // Exactly one new host call, the Copy on the frame.
  EXPECT_EQ(cef_test::GetHostCalls(tab_).size(), calls_before + 1);
}

}  // namespace
