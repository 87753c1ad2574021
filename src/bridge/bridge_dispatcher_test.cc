#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bridge/bridge_actions.h"
#include "bridge/bridge_request.h"
#include "bridge/bridge_test_support.h"
#include "common/json_util.h"
#include "include/test/cef_test_request_context.h"
#include "local_ai/local_ai_test_support.h"

namespace {

constexpr char kMainFrame[] = "403 Tavrin native bridge requires a main frame.";
constexpr char kInvalidJson[] = "400 Invalid JSON request.";
constexpr char kPopoverRefused[] = "403 Toolbar popover action is not allowed.";
constexpr char kUiOnly[] = "403 Tavrin native bridge is UI-only.";
constexpr char kUnknown[] = "404 Unknown Tavrin native action.";
// What the credential actions answer a query without fields.
constexpr char kOfferRefused[] = "403 Credential offer was not authorized.";
constexpr char kOfferExpired[] = "404 Credential offer has expired.";

class BridgeDispatcherTest : public BridgeTest {
 protected:
  // Kept queries are answered by their time-outs, which the test runs. The
  // local assistant keeps its files in the test's folder, downloads from a
  // port nobody listens on, and is given its hardware rather than measuring
  // it each time.
  void SetUp() override {
    cef_test::UseManualClock();
    BridgeTest::SetUp();
    LocalAiSettings settings;
    settings.modelSource.host = L"127.0.0.1";
    settings.modelSource.port = 1;
    settings.modelSource.secure = false;
    settings.modelSource.sizeBytes = 4096;
    settings.measureHardware = [] { return HardwareProfile{}; };
    BridgeTestPeer::SetLocalAi(
        handler(), std::make_unique<LocalAiService>(local_ai_.path(), local_ai_.path(), settings));
  }

  local_ai_test::ScopedTempDir local_ai_;

  // The kinds of sender, each a browser and a frame.
  struct Sender {
    std::string name;
    CefRefPtr<CefBrowser> browser;
    CefRefPtr<CefFrame> frame;
  };

  std::vector<Sender> AllSenders() {
    std::vector<Sender> senders;
    senders.push_back({"interface", ui(), ui()->GetMainFrame()});
    senders.push_back({"interface sub-frame", ui(),
                       cef_test::AddSubFrame(ui(), "inner", "https://frame.example/")});
    EXPECT_TRUE(handler().OpenUrlInTab("t1", "https://tab.example/", true));
    TestBrowserProcess::RunTasks();
    CefRefPtr<CefBrowser> tab = process_.TabBrowser("t1");
    senders.push_back({"tab", tab, tab->GetMainFrame()});
    CefRefPtr<CefBrowser> popover = BridgeTestPeer::ShowPopoverPage(handler(), "ai");
    senders.push_back({"popover", popover, popover->GetMainFrame()});
    return senders;
  }
};

TEST_F(BridgeDispatcherTest, SenderAndActionTable) {
  ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://tab.example/", true));
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> tab = process_.TabBrowser("t1");
  ASSERT_TRUE(tab);
  CefRefPtr<CefFrame> ui_sub_frame = cef_test::AddSubFrame(ui(), "inner", "https://f.example/");
  CefRefPtr<CefFrame> tab_sub_frame = cef_test::AddSubFrame(tab, "inner", "https://f.example/");
  CefRefPtr<CefBrowser> popover = BridgeTestPeer::ShowPopoverPage(handler(), "ai");
  ASSERT_TRUE(popover);

  struct Case {
    const char* sender;
    const char* popover_kind;  // the kind shown while the query is sent
    const char* request;
    const char* answer;
  };
  const Case cases[] = {
      // Sub-frames never reach an action, whatever they send.
      {"ui-sub", "ai", R"({"action":"hello"})", kMainFrame},
      {"ui-sub", "ai", "not json", kMainFrame},
      {"tab-sub", "ai", R"({"action":"offerCredential"})", kMainFrame},
      // The interface page.
      {"ui", "ai", R"({"action":"hello"})", BridgeTest::kOk},
      {"ui", "ai", R"({"action":"Hello"})", kUnknown},
      {"ui", "ai", R"({"tabId":"t1"})", kUnknown},
      {"ui", "ai", R"({"action":"deliverPageContext"})", kUnknown},
      {"ui", "ai", R"({"action":"offerCredential"})", kUnknown},
      {"ui", "ai", R"({"action":"runAiCommand"})", kUnknown},
      {"ui", "ai", R"({"action":"activateTab","tabId":"t1"})", BridgeTest::kOk},
      // A tab page: two actions only.
      {"tab", "ai", R"({"action":"hello"})", kUiOnly},
      {"tab", "ai", R"({"action":"setLayout"})", kUiOnly},
      {"tab", "ai", R"({"action":"runAiCommand"})", kUiOnly},
      {"tab", "ai", R"({"action":"offerCredential"})", kOfferRefused},
      {"tab", "ai", R"({"action":"deliverPageContext"})",
       "403 Page context request was not authorized."},
      // The popover page, gated by the kind that is shown.
      {"popover", "ai", R"({"action":"hello"})", kPopoverRefused},
      {"popover", "ai", R"({"action":"offerCredential"})", kPopoverRefused},
      {"popover", "address-suggestions", R"({"action":"runAiCommand"})", kPopoverRefused},
      {"popover", "ai", R"({"action":"chooseAddressSuggestion"})", kPopoverRefused},
      {"popover", "", R"({"action":"saveCredentialOffer"})", kPopoverRefused},
      {"popover", "ai", R"({"action":"runAiCommand"})", "400 AI command is empty or too large."},
      {"popover", "address-suggestions", R"({"action":"chooseAddressSuggestion"})",
       "400 Address suggestion index is invalid."},
      {"popover", "credential-save", R"({"action":"dismissCredentialOffer"})", kOfferExpired},
      {"popover", "device-chooser", R"({"action":"respondToDeviceSelection"})",
       "404 Media device request has expired."},
      {"popover", "", R"({"action":"openDownloads"})", R"({"ok":true})"},
      // The interface browser showing the error page of its failed load
      // speaks as a web page.
      {"ui-error", "ai", R"({"action":"hello"})", kUiOnly},
      {"ui-error", "ai", R"({"action":"setLayout"})", kUiOnly},
      {"ui-error", "ai", R"({"action":"offerCredential"})",
       "403 Credential offer was not authorized."},
  };
  for (const Case& c : cases) {
    BridgeTestPeer::SetPopoverKind(handler(), c.popover_kind);
    const std::string sender = c.sender;
    std::string answer;
    if (sender == "ui") answer = Ask(ui(), c.request);
    if (sender == "ui-sub") answer = Ask(ui(), c.request, ui_sub_frame);
    if (sender == "tab") answer = Ask(tab, c.request);
    if (sender == "tab-sub") answer = Ask(tab, c.request, tab_sub_frame);
    if (sender == "popover") answer = Ask(popover, c.request);
    if (sender == "ui-error") {
      if (ui()->GetMainFrame()->GetURL().ToString().starts_with("file:")) {
        ASSERT_TRUE(cef_test::FailLoad(ui(), ERR_FILE_NOT_FOUND, "net::ERR_FILE_NOT_FOUND"));
        TestBrowserProcess::RunTasks();
        ASSERT_TRUE(ui()->GetMainFrame()->GetURL().ToString().starts_with("data:text/html"));
      }
      answer = Ask(ui(), c.request);
    }
    EXPECT_EQ(answer, c.answer) << c.sender << " (" << c.popover_kind << ") " << c.request;
  }

  // A popover browser that has gone to another page speaks as a web page.
  BridgeTestPeer::SetPopoverKind(handler(), "ai");
  popover->GetMainFrame()->LoadURL("https://elsewhere.example/");
  TestBrowserProcess::RunTasks();
  ASSERT_EQ(popover->GetMainFrame()->GetURL().ToString(), "https://elsewhere.example/");
  EXPECT_EQ(Ask(popover, R"({"action":"runAiCommand"})"), kUiOnly);
  EXPECT_EQ(Ask(popover, R"({"action":"hideToolbarPopover"})"), kUiOnly);
  EXPECT_EQ(Ask(popover, R"({"action":"offerCredential"})"), kOfferRefused);

  // Any popover page may close itself, whatever its kind.
  popover = BridgeTestPeer::ShowPopoverPage(handler(), "device-chooser");
  EXPECT_EQ(Ask(popover, R"({"action":"hideToolbarPopover"})"), R"({"ok":true})");
}

// Every action a sender may send is carried out by something: none answers
// as unknown once the checks have let it through.
TEST(BridgeBindingTest, EveryAllowedActionHasItsBinding) {
  for (std::string_view action : InterfaceActions()) {
    EXPECT_TRUE(BridgeTestPeer::HasBinding(BridgeSender::kInterface, action)) << action;
  }
  for (const PopoverActionRule& rule : PopoverActions()) {
    EXPECT_TRUE(BridgeTestPeer::HasBinding(BridgeSender::kPopover, rule.action)) << rule.action;
  }
  for (std::string_view action : WebPageActions()) {
    EXPECT_TRUE(BridgeTestPeer::HasBinding(BridgeSender::kWebPage, action)) << action;
  }
}

TEST_F(BridgeDispatcherTest, BadInputGetsExactlyOneAnswerFromEverySender) {
  const std::string deep_brackets(100000, '[');
  std::wstring lone_surrogate = L"{\"action\":\"hello\",\"x\":\"";
  lone_surrogate += static_cast<wchar_t>(0xD800);
  lone_surrogate += L"\"}";
  struct Case {
    CefString text;
    const char* interface_answer;  // null: any single answer
  };
  const Case cases[] = {
      {"not json", kInvalidJson},
      {"", kInvalidJson},
      {"[1,2]", kInvalidJson},
      {"\"hello\"", kInvalidJson},
      {"42", kInvalidJson},
      {"null", kInvalidJson},
      {R"({"action":"hello",})", kInvalidJson},
      {R"({"action":"hello"} x)", kInvalidJson},
      {deep_brackets, kInvalidJson},
      {std::string("{\"action\":\"hello\",\"x\":\"\xff\xfe\"}"), nullptr},
      {lone_surrogate, nullptr},
      {R"({"action":5})", kUnknown},
      {R"({"action":["hello"]})", kUnknown},
      {R"({"action":"hello","tabId":{"a":1}})", BridgeTest::kOk},
      {R"({"action":"setLayout","x":"1","y":[],"width":{},"height":null,"visible":1})",
       BridgeTest::kOk},
      {R"({"action":"navigate","tabId":7,"url":false,"active":"yes"})", BridgeTest::kNotOk},
      {R"({"action":"setTabMuted","tabId":null,"muted":"true"})", BridgeTest::kNotOk},
      {R"({"action":"setWindowTheme","theme":1,"language":2})", BridgeTest::kNotOk},
  };
  for (const Sender& sender : AllSenders()) {
    for (const Case& c : cases) {
      const std::vector<cef_test::QueryAnswer> answers =
          Answers(sender.browser, c.text, sender.frame);
      ASSERT_EQ(answers.size(), 1u) << sender.name << ": " << c.text.ToString().substr(0, 60);
      if (sender.name == "interface" && c.interface_answer) {
        EXPECT_EQ(Ask(sender.browser, c.text, sender.frame), c.interface_answer)
            << c.text.ToString().substr(0, 60);
      }
      if (sender.name == "interface sub-frame") {
        EXPECT_EQ(answers[0].error_code, 403);
      }
    }
  }
}

// The longest requests the system's own pages send, each at its senders'
// bounds and made of control characters, which JSON writes six units long.
std::string LongestAiResult() {
  CefRefPtr<CefDictionaryValue> request = CefDictionaryValue::Create();
  request->SetString("action", "deliverAiResult");
  request->SetString("token", "ai-1");
  request->SetString("result", std::string(262144, '\x01'));
  return CefWriteJSON(DictionaryToValue(request), JSON_WRITER_DEFAULT).ToString();
}
std::string LongestPageContextDelivery() {
  const auto text = [](size_t units) { return std::string(units, '\x01'); };
  CefRefPtr<CefDictionaryValue> snapshot = CefDictionaryValue::Create();
  for (const auto& [key, units] : {std::pair<const char*, size_t>{"title", 500},
                                   {"language", 32},
                                   {"selection", 12000},
                                   {"text", 120000},
                                   {"description", 2000}}) {
    snapshot->SetString(key, text(units));
  }
  CefRefPtr<CefListValue> headings = CefListValue::Create();
  for (size_t i = 0; i < 30; ++i) headings->SetString(i, text(300));
  snapshot->SetList("headings", headings);
  CefRefPtr<CefListValue> hosts = CefListValue::Create();
  for (size_t i = 0; i < 20; ++i) hosts->SetString(i, text(253));
  snapshot->SetList("thirdPartyHosts", hosts);
  CefRefPtr<CefListValue> results = CefListValue::Create();
  for (size_t i = 0; i < 12; ++i) {
    CefRefPtr<CefDictionaryValue> result = CefDictionaryValue::Create();
    result->SetString("title", text(500));
    result->SetString("url", text(4096));
    result->SetString("snippet", text(1400));
    results->SetDictionary(i, result);
  }
  snapshot->SetList("searchResults", results);
  for (const char* count : {"linkCount", "imageCount", "formCount", "passwordFieldCount"}) {
    snapshot->SetInt(count, 2147483647);
  }
  snapshot->SetBool("isPdf", false);
  snapshot->SetBool("hasMixedContent", false);
  CefRefPtr<CefDictionaryValue> request = CefDictionaryValue::Create();
  request->SetString("action", "deliverPageContext");
  request->SetString("token", "18446744073709551615-" + std::string(128, 't'));
  request->SetDictionary("snapshot", snapshot);
  return CefWriteJSON(DictionaryToValue(request), JSON_WRITER_DEFAULT).ToString();
}

TEST_F(BridgeDispatcherTest, RequestsOverTheBoundAreRefusedUnreadFromEverySender) {
  const std::string hello = R"({"action":"hello"})";
  const std::string at_bound = hello + std::string(kMaxBridgeRequestUnits - hello.size(), ' ');
  EXPECT_EQ(Ask(ui(), at_bound), kOk);
  // One unit more: what follows would parse, but is never read.
  const std::string over = at_bound + " ";
  constexpr char kTooLarge[] = "413 Tavrin native bridge request is too large.";
  for (const Sender& sender : AllSenders()) {
    const std::string answer = Ask(sender.browser, over, sender.frame);
    EXPECT_EQ(answer, sender.name == "interface sub-frame" ? kMainFrame : kTooLarge) << sender.name;
  }
  // The largest legitimate requests are within the bound and reach their
  // actions, which refuse them for their made-up tokens.
  const std::string result = LongestAiResult();
  EXPECT_GT(result.size(), 1500000u);
  EXPECT_LE(result.size(), kMaxBridgeRequestUnits / 2);
  EXPECT_EQ(Ask(ui(), result), "403 AI result was not authorized.");
  const std::string delivery = LongestPageContextDelivery();
  EXPECT_GT(delivery.size(), 1300000u);
  EXPECT_LE(delivery.size(), kMaxBridgeRequestUnits / 2);
  EXPECT_EQ(Ask(process_.TabBrowser("t1"), delivery),
            "403 Page context request was not authorized.");
}

// Random requests: actions of every table and some that are in none, with
// fields of random types and sizes. Each gets exactly one answer, a kept one
// at the latest when its time-out has passed, and none is left unanswered.
TEST_F(BridgeDispatcherTest, RandomRequestsGetExactlyOneAnswerEach) {
  // Without an update configuration beside the executable the update check
  // answers at once instead of going to the network.
  struct ExecutableElsewhere {
    ExecutableElsewhere() {
      cef_test::OverridePath(PK_FILE_EXE, L"C:\\no-such-folder\\tavrin.exe");
    }
    ~ExecutableElsewhere() { cef_test::ClearPathOverride(PK_FILE_EXE); }
  } executable_elsewhere;
  std::vector<std::string> actions = {"", "Hello", "nope", "getruntimestate"};
  // Hiding the popover closes the browser that the popover sender's requests
  // come from.
  for (const auto& rule : PopoverActions()) {
    if (rule.action != "hideToolbarPopover") actions.emplace_back(rule.action);
  }
  for (std::string_view action : InterfaceActions()) {
    // This one closes the window, which ends the test's browser.
    if (action == "closeWindow") continue;
    if (action == "hideToolbarPopover") continue;
    actions.emplace_back(action);
  }
  for (std::string_view action : WebPageActions()) actions.emplace_back(action);
  const char* const fields[] = {"tabId", "url",    "active",  "muted",  "x",        "y",
                                "width", "height", "visible", "theme",  "language", "command",
                                "token", "index",  "kind",    "result", "prompt",   "snapshot"};
  const char* const samples[] = {"t1",
                                 "https://r.example/",
                                 "dark",
                                 "en",
                                 "copy",
                                 "ai-1",
                                 "file:///C:/x.pdf",
                                 "javascript:alert(1)",
                                 "-",
                                 "\\u2028"};

  std::mt19937 random(20261212);
  const auto pick = [&](size_t count) {
    return std::uniform_int_distribution<size_t>(0, count - 1)(random);
  };
  const auto random_value = [&]() -> std::string {
    switch (pick(9)) {
      case 0:
        return std::to_string(static_cast<int64_t>(random()) - (int64_t{1} << 31));
      case 1:
        return pick(2) ? "1e308" : "-2.5e9";
      case 2:
        return pick(2) ? "true" : "false";
      case 3:
        return "null";
      case 4:
        return "[1,\"a\",{}]";
      case 5:
        return "{\"k\":[]}";
      case 6: {
        std::string text(pick(6000) + 2, 'a' + static_cast<char>(pick(26)));
        text.front() = text.back() = '"';
        return text;
      }
      default:
        return std::string("\"") + samples[pick(std::size(samples))] + "\"";
    }
  };

  const CefRefPtr<CefRequestContext> context = ui()->GetHost()->GetRequestContext();
  for (const Sender& sender : AllSenders()) {
    for (int i = 0; i < 2000; ++i) {
      std::string request = "{\"action\":\"" + actions[pick(actions.size())] + "\"";
      const size_t field_count = pick(5);
      for (size_t f = 0; f < field_count; ++f) {
        request += ",\"" + std::string(fields[pick(std::size(fields))]) + "\":" + random_value();
      }
      request += "}";
      // Now and then a text cut short, which is no JSON.
      if (pick(20) == 0) request.resize(pick(request.size()));
      const cef_test::QueryId id = cef_test::SendQuery(sender.browser, sender.frame, request);
      ASSERT_NE(id, 0);
      TestBrowserProcess::RunTasks();
      // Clearing answers once the request context's operations complete.
      for (int call : cef_test::GetOwedCompletions(context)) {
        cef_test::DeliverCompletion(context, call);
      }
      // A file dialog that the query opened waits for the user, who cancels it.
      if (cef_test::AnswerFileDialog(sender.browser, {})) TestBrowserProcess::RunTasks();
      if (cef_test::GetAnswers(id).empty()) cef_test::AdvanceClock(kAiCommandTimeoutMs);
      const std::vector<cef_test::QueryAnswer> answers = cef_test::GetAnswers(id);
      ASSERT_EQ(answers.size(), 1u) << sender.name << ": " << request;
      // A query the dispatcher forgot would end by its callback's release.
      ASSERT_FALSE(answers[0].released) << sender.name << ": " << request;
    }
  }
  // The interface still answers as before.
  EXPECT_EQ(Ask(ui(), R"({"action":"hello"})"), BridgeTest::kOk);
}

// An interface page served for development: the interface browser may show
// every page of its origin, and each of them speaks for the interface.
class DevelopmentInterfacePageTest : public BridgeTest {
 protected:
  std::wstring ExtraSwitches() const override { return L"--tavrin-ui-url=http://127.0.0.1:5173/"; }
};

TEST_F(DevelopmentInterfacePageTest, TheBrowserShowsExactlyThePagesThatSpeakForTheInterface) {
  const struct {
    const char* url;
    bool interface_page;
  } cases[] = {
      {"http://127.0.0.1:5173/other?x=1", true}, {"http://127.0.0.1:5173/", true},
      {"http://127.0.0.1:5174/", false},         {"https://127.0.0.1:5173/", false},
      {"https://elsewhere.example/", false},
  };
  CefRefPtr<CefFrame> frame = ui()->GetMainFrame();
  for (const auto& c : cases) {
    const std::string before = frame->GetURL().ToString();
    frame->LoadURL(c.url);
    TestBrowserProcess::RunTasks();
    EXPECT_EQ(frame->GetURL().ToString(), c.interface_page ? c.url : before) << c.url;
    EXPECT_EQ(Ask(ui(), R"({"action":"hello"})"), BridgeTest::kOk) << c.url;
  }
}

}  // namespace
