#ifndef TAVRIN_BRIDGE_BRIDGE_TEST_SUPPORT_H_
#define TAVRIN_BRIDGE_BRIDGE_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "bridge/kept_queries.h"
#include "browser/handlers_test_peer.h"
#include "browser/main_browser_view_delegate.h"
#include "browser/test_browser_process.h"
#include "include/cef_parser.h"
#include "include/test/cef_test_query.h"

// Reaches the client's bridge state, which the popover and the native menu
// otherwise set.
class BridgeTestPeer {
 public:
  // Shows a popover page of |kind| (with |token|) in a popover browser over
  // the main window, as the popover controller does; returns its browser.
  static CefRefPtr<CefBrowser> ShowPopoverPage(TavrinHandler& handler, const std::string& kind,
                                               const std::string& token = std::string()) {
    const std::string url = "data:text/html;base64,PGI+cG9wb3ZlcjwvYj4=";
    CefRefPtr<CefBrowserView> view = CefBrowserView::CreateBrowserView(
        &handler, url, CefBrowserSettings(), nullptr, nullptr, new OverlayBrowserViewDelegate());
    handler.popoverOverlay =
        handler.mainWindow->AddOverlayView(view, CEF_DOCKING_MODE_CUSTOM, false);
    handler.popoverBrowserView = view;
    handler.popoverPageUrl = url;
    handler.popoverKind = kind;
    handler.popoverToken = token;
    TestBrowserProcess::RunTasks();
    return view->GetBrowser();
  }
  static void SetPopoverKind(TavrinHandler& handler, const std::string& kind) {
    handler.popoverKind = kind;
  }
  static void SetContextMenu(TavrinHandler& handler, const ContextMenuState& menu) {
    handler.contextMenu = menu;
  }
  static void SetWindowAttributeSetter(TavrinHandler& handler, WindowAttributeSetter setter) {
    handler.setWindowAttribute = std::move(setter);
  }
  static bool DarkTheme(const TavrinHandler& handler) { return handler.darkTheme; }
  static const std::string& UiLanguage(const TavrinHandler& handler) { return handler.uiLanguage; }
  static CefRect ContentBounds(const TavrinHandler& handler) { return handler.contentBounds; }
  static std::optional<std::string> KeepContextRequest(TavrinHandler& handler,
                                                       const std::string& tab_id,
                                                       CefRefPtr<BridgeCallback> callback) {
    return handler.KeepContextRequest(tab_id, callback);
  }
  static std::optional<std::string> KeepAiCommand(TavrinHandler& handler,
                                                  CefRefPtr<BridgeCallback> callback) {
    return handler.KeepAiCommand(callback);
  }
  static std::optional<PendingContextRequest> TakeContextRequest(TavrinHandler& handler,
                                                                 const std::string& token) {
    return TakeEntry(handler.pendingContextRequests, token);
  }
  static void SetLocalAiRun(TavrinHandler& handler, uint64_t run) {
    handler.localAiRequestCounter = run;
  }
  static size_t PendingAiCommands(const TavrinHandler& handler) {
    return handler.pendingAiCommands.size();
  }
  // Replaces the local assistant (null: none), as a browser without one.
  static void SetLocalAi(TavrinHandler& handler, std::unique_ptr<LocalAiService> service) {
    handler.localAi = std::move(service);
  }
  static LocalAiService* LocalAi(TavrinHandler& handler) { return handler.localAi.get(); }
  static bool HasBinding(BridgeSender sender, std::string_view action) {
    return TavrinHandler::FindBridgeAction(sender, action) != nullptr;
  }
  static uint64_t LocalAiRun(const TavrinHandler& handler) { return handler.localAiRequestCounter; }
};

// A browser process started for one test, with helpers that play a page
// calling window.cefQuery.
class BridgeTest : public testing::Test {
 protected:
  // Downloads and the profile go to folders of this test, and the shell
  // only records what it is asked to open, so no action starts another
  // program or changes what another test reads.
  void SetUp() override {
    const std::wstring process = std::to_wstring(GetCurrentProcessId());
    download_folder_ =
        std::filesystem::temp_directory_path() / (L"tavrin-bridge-downloads-" + process);
    profile_folder_ =
        std::filesystem::temp_directory_path() / (L"tavrin-bridge-profile-" + process);
    std::error_code ignored;
    std::filesystem::remove_all(download_folder_, ignored);
    std::filesystem::remove_all(profile_folder_, ignored);
    PrepareProfile();
    StartProcess();
  }
  // The browser ends and starts again on the same folders, as after a
  // restart of the program.
  void Restart() {
    EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
    process_.Shutdown();
    StartProcess();
  }
  void StartProcess() {
    ASSERT_TRUE(process_.Start(L"--tavrin-download-dir=\"" + download_folder_.wstring() +
                               L"\" --tavrin-user-data-dir=\"" + profile_folder_.wstring() +
                               L"\" " + ExtraSwitches()));
    HandlersTestPeer::SetShellOpen(handler(),
                                   [this](const std::wstring& file, const std::wstring& params) {
                                     shell_calls_.emplace_back(file, params);
                                     return true;
                                   });
  }
  // Switches of a fixture's own, added to the test instance's.
  virtual std::wstring ExtraSwitches() const { return {}; }

  void TearDown() override {
    if (!closed_) {
      EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
    }
    process_.Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(download_folder_, ignored);
    std::filesystem::remove_all(profile_folder_, ignored);
  }
  // Files the browser finds in its profile when it starts.
  virtual void PrepareProfile() {}

  TavrinHandler& handler() { return process_.handler(); }
  CefRefPtr<CefBrowser> ui() { return process_.ui_browser(); }

  // Every answer that |request| got from |frame| (the main frame when none)
  // after the due tasks ran.
  std::vector<cef_test::QueryAnswer> Answers(CefRefPtr<CefBrowser> browser,
                                             const CefString& request,
                                             CefRefPtr<CefFrame> frame = nullptr) {
    const cef_test::QueryId id =
        cef_test::SendQuery(browser, frame ? frame : browser->GetMainFrame(), request);
    EXPECT_NE(id, 0);
    TestBrowserProcess::RunTasks();
    return cef_test::GetAnswers(id);
  }

  // The one answer as "<code> <message>" for a failure or the success text.
  std::string Ask(CefRefPtr<CefBrowser> browser, const CefString& request,
                  CefRefPtr<CefFrame> frame = nullptr) {
    const std::vector<cef_test::QueryAnswer> answers = Answers(browser, request, frame);
    if (answers.size() != 1) return "answers: " + std::to_string(answers.size());
    const cef_test::QueryAnswer& answer = answers[0];
    if (answer.released) return "released unanswered";
    if (answer.success) return answer.response.ToString();
    return std::to_string(answer.error_code) + " " + answer.error_message.ToString();
  }

  // The success text parsed as a dictionary; null for anything else.
  CefRefPtr<CefDictionaryValue> AskForDictionary(CefRefPtr<CefBrowser> browser,
                                                 const std::string& request) {
    CefRefPtr<CefValue> value = CefParseJSON(Ask(browser, request), JSON_PARSER_RFC);
    if (!value || value->GetType() != VTYPE_DICTIONARY) return nullptr;
    return value->GetDictionary()->Copy(false);
  }

  static constexpr char kOk[] = R"({"ok":true,"runtime":"cef"})";
  static constexpr char kNotOk[] = R"({"ok":false,"runtime":"cef"})";

  TestBrowserProcess process_;
  bool closed_ = false;  // the test closed the browser itself
  std::filesystem::path download_folder_;
  std::filesystem::path profile_folder_;
  std::vector<std::pair<std::wstring, std::wstring>> shell_calls_;  // file, parameters
};

#endif  // TAVRIN_BRIDGE_BRIDGE_TEST_SUPPORT_H_
