// The page-context round trip through the bridge: the interface page asks,
// the collector runs in the tab, the tab delivers under the token.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/bridge_test_support.h"
#include "bridge/page_context_collector_script.h"
#include "bridge/page_context_script.h"

namespace {

constexpr char kUnauthorized[] = "403 Page context request was not authorized.";
constexpr char kTooLarge[] = "413 Page context is too large.";
constexpr char kOkReply[] = R"({"ok":true})";
constexpr char kOpen[] = "open";

class PageContextActionsTest : public BridgeTest {
 protected:
  void SetUp() override {
    cef_test::UseManualClock();
    BridgeTest::SetUp();
    ASSERT_TRUE(handler().OpenUrlInTab("t1", kTab1Url, true));
    ASSERT_TRUE(handler().OpenUrlInTab("t2", "https://other.example/", false));
    TestBrowserProcess::RunTasks();
    tab1_ = process_.TabBrowser("t1");
    tab2_ = process_.TabBrowser("t2");
    ASSERT_TRUE(tab1_ && tab2_);
    HandlersTestPeer::ClearActiveTab(handler());
  }
  void TearDown() override {
    tab1_ = tab2_ = nullptr;
    BridgeTest::TearDown();
  }

  // The interface page asks for the tab's context; the query stays open
  // unless it is refused at once.
  cef_test::QueryId Request(const std::string& tab_id_json) {
    const cef_test::QueryId id = cef_test::SendQuery(
        ui(), ui()->GetMainFrame(), R"({"action":"getPageContext","tabId":)" + tab_id_json + "}");
    EXPECT_NE(id, 0);
    TestBrowserProcess::RunTasks();
    return id;
  }

  // The token of the collector last run in |tab|, read from the script
  // itself; empty when the last script there is no collector.
  static std::string LastToken(CefRefPtr<CefBrowser> tab) {
    const std::vector<cef_test::ExecutedScript> scripts = cef_test::GetExecutedScripts(tab);
    if (scripts.empty()) return {};
    const std::string& code = scripts.back().code;
    if (!code.starts_with(kPageContextCollectorScript) || !code.ends_with(kPageContextScriptTail)) {
      return {};
    }
    return code.substr(
        kPageContextCollectorScript.size(),
        code.size() - kPageContextCollectorScript.size() - kPageContextScriptTail.size());
  }

  std::string Deliver(CefRefPtr<CefBrowser> tab, const std::string& token,
                      const std::string& snapshot_json) {
    return Ask(tab, R"({"action":"deliverPageContext","token":")" + token + R"(","snapshot":)" +
                        snapshot_json + "}");
  }

  // The one answer of |id| as Ask gives it, or "open".
  static std::string AnswerOf(cef_test::QueryId id) {
    const std::vector<cef_test::QueryAnswer> answers = cef_test::GetAnswers(id);
    if (answers.empty()) return kOpen;
    if (answers.size() > 1) return "answers: " + std::to_string(answers.size());
    if (answers[0].success) return answers[0].response.ToString();
    return std::to_string(answers[0].error_code) + " " + answers[0].error_message.ToString();
  }

  std::string ActiveTab() { return TavrinHandlerTestPeer::ActiveTabId(handler()); }
  // The interface page shows the tab, as it does when the user picks it.
  void Activate(const std::string& tab_id) {
    EXPECT_EQ(Ask(ui(), R"({"action":"activateTab","tabId":")" + tab_id + "\"}"), kOk);
  }

  static constexpr char kTab1Url[] = "https://news.example/article?id=7";
  CefRefPtr<CefBrowser> tab1_;
  CefRefPtr<CefBrowser> tab2_;
};

TEST_F(PageContextActionsTest, TheTabDeliversWhatTheCollectorGatheredUnderItsToken) {
  Activate("t1");
  const cef_test::QueryId id = Request(R"("t1")");
  EXPECT_EQ(AnswerOf(id), kOpen);
  EXPECT_EQ(ActiveTab(), "t1");

  // The collector ran once, in the tab's main frame, under the tab's own URL.
  const std::vector<cef_test::ExecutedScript> scripts = cef_test::GetExecutedScripts(tab1_);
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0].frame_id, tab1_->GetMainFrame()->GetIdentifier().ToString());
  EXPECT_EQ(scripts[0].script_url, kTab1Url);
  EXPECT_EQ(scripts[0].start_line, 0);
  EXPECT_TRUE(cef_test::GetExecutedScripts(tab2_).empty());
  const std::string token = LastToken(tab1_);
  EXPECT_EQ(token, "1-t1");

  const std::string snapshot =
      R"({"title":"Kediler","url":"https://evil.example/","language":"tr","selection":"seçili",)"
      R"("text":"Kediler uyur.","description":"Özet","isPdf":false,"linkCount":12,)"
      R"("imageCount":3,"formCount":1,"passwordFieldCount":0,"hasMixedContent":true,)"
      R"("thirdPartyHosts":["cdn.example"],"headings":["Giriş"],)"
      R"("searchResults":[{"title":"Sonuç","url":"https://r.example/","snippet":"Kısa"}]})";
  EXPECT_EQ(Deliver(tab1_, token, snapshot), kOkReply);
  EXPECT_EQ(AnswerOf(id),
            R"({"description":"Özet","formCount":1,"hasMixedContent":true,"headings":["Giriş"],)"
            R"("imageCount":3,"isPdf":false,"language":"tr","linkCount":12,)"
            R"("passwordFieldCount":0,"searchResults":[{"snippet":"Kısa","title":"Sonuç",)"
            R"("url":"https://r.example/"}],"selection":"seçili","text":"Kediler uyur.",)"
            R"("thirdPartyHosts":["cdn.example"],"title":"Kediler",)"
            R"("url":"https://news.example/article?id=7"})");

  // Answered once: neither the time-out nor a second delivery reaches it.
  EXPECT_EQ(Deliver(tab1_, token, snapshot), kUnauthorized);
  cef_test::AdvanceClock(kPageContextTimeoutMs);
  EXPECT_EQ(cef_test::GetAnswers(id).size(), 1u);
}

TEST_F(PageContextActionsTest, OnlyTheAskedTabWhileItIsActiveMayDeliver) {
  struct Case {
    const char* name;
    // Which tab delivers, with which of the two requests' tokens ("" for a
    // made-up one), and what the snapshot is.
    const char* sender;
    int token_of;  // 1: t1's request, 2: t2's request, 0: unknown
    const char* snapshot;
  };
  const Case cases[] = {
      {"unknown token", "t1", 0, "{}"},
      {"t1's token from t2, the other tab", "t2", 1, "{}"},
      {"t2's token stolen by t1, the previously active tab", "t1", 2, "{}"},
      {"t1's own token, but t1 is no longer active", "t1", 1, "{}"},
      {"snapshot is a list", "t2", 2, "[]"},
      {"snapshot is a string", "t2", 2, R"("text")"},
      {"snapshot is missing", "t2", 2, ""},
  };
  // t1 was asked while it was shown, then t2 once the user had moved to it.
  Activate("t1");
  const cef_test::QueryId first = Request(R"("t1")");
  Activate("t2");
  const cef_test::QueryId second = Request(R"("t2")");
  const std::string tokens[] = {"9-t1", LastToken(tab1_), LastToken(tab2_)};
  ASSERT_EQ(tokens[1], "1-t1");
  ASSERT_EQ(tokens[2], "2-t2");
  for (const Case& c : cases) {
    CefRefPtr<CefBrowser> sender = std::string(c.sender) == "t1" ? tab1_ : tab2_;
    const std::string token = tokens[c.token_of];
    const std::string request =
        std::string(R"({"action":"deliverPageContext","token":")") + token + "\"" +
        (*c.snapshot ? std::string(R"(,"snapshot":)") + c.snapshot : std::string()) + "}";
    EXPECT_EQ(Ask(sender, request), kUnauthorized) << c.name;
    EXPECT_EQ(AnswerOf(first), kOpen) << c.name;
    EXPECT_EQ(AnswerOf(second), kOpen) << c.name;
  }

  // The refusals left both requests pending: the active tab's delivery is
  // still taken, and the other one expires.
  EXPECT_EQ(Deliver(tab2_, tokens[2], R"({"title":"İkinci"})"), kOkReply);
  EXPECT_NE(AnswerOf(second).find(R"("title":"İkinci")"), std::string::npos) << AnswerOf(second);
  cef_test::AdvanceClock(kPageContextTimeoutMs);
  EXPECT_EQ(AnswerOf(first), "408 Active page did not return context in time.");
  EXPECT_EQ(Deliver(tab1_, tokens[1], "{}"), kUnauthorized);
}

TEST_F(PageContextActionsTest, EachTextIsBoundedInBytesAndAnOversizeOneFailsBothQueries) {
  struct Case {
    const char* key;
    size_t bound;
  };
  const Case cases[] = {
      {"title", 4096},  {"language", 64},       {"selection", 65536},
      {"text", 524288}, {"description", 16384},
  };
  Activate("t1");
  for (const Case& c : cases) {
    // Two-byte characters: the bound counts bytes, not characters.
    std::string at_bound;
    for (size_t i = 0; i < c.bound / 2; ++i) at_bound += "ş";
    const std::string over = at_bound + "a";

    const cef_test::QueryId fits = Request(R"("t1")");
    EXPECT_EQ(
        Deliver(tab1_, LastToken(tab1_), std::string("{\"") + c.key + "\":\"" + at_bound + "\"}"),
        kOkReply)
        << c.key;
    EXPECT_NE(AnswerOf(fits).find(std::string("\"") + c.key + "\":\"" + at_bound + "\""),
              std::string::npos)
        << c.key;

    const cef_test::QueryId too_large = Request(R"("t1")");
    const std::string token = LastToken(tab1_);
    EXPECT_EQ(Deliver(tab1_, token, std::string("{\"") + c.key + "\":\"" + over + "\"}"), kTooLarge)
        << c.key;
    EXPECT_EQ(AnswerOf(too_large), kTooLarge) << c.key;
    // The request is gone with its answer.
    EXPECT_EQ(Deliver(tab1_, token, "{}"), kUnauthorized) << c.key;
  }
}

TEST_F(PageContextActionsTest, RefusedRequestsAndTheirAnswers) {
  const std::string long_id = "\"" + std::string(129, 'a') + "\"";
  struct Case {
    std::string tab_id_json;
    const char* answer;
  };
  const Case cases[] = {
      {R"("")", "400 A valid active tab is required."},
      {R"("t 1")", "400 A valid active tab is required."},
      {long_id, "400 A valid active tab is required."},
      {"7", "400 A valid active tab is required."},
      {R"("t9")", "409 No active web page is available."},
      {R"("t1")", "409 No active web page is available."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnswerOf(Request(c.tab_id_json)), c.answer) << c.tab_id_json;
  }
  EXPECT_EQ(ActiveTab(), "") << "a refused tab id is never made active";

  // Four may wait; a fifth is refused at once.
  Activate("t1");
  std::vector<cef_test::QueryId> waiting;
  for (int i = 0; i < 3; ++i) waiting.push_back(Request(R"("t1")"));
  Activate("t2");
  waiting.push_back(Request(R"("t2")"));
  EXPECT_EQ(AnswerOf(Request(R"("t2")")), "429 Too many page context requests.");
  for (cef_test::QueryId id : waiting) EXPECT_EQ(AnswerOf(id), kOpen);

  // Closing a tab fails its requests at once; the other tab's wait on.
  handler().CloseTab("t1");
  TestBrowserProcess::RunTasks();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AnswerOf(waiting[i]), "410 The requested tab was closed.");
  EXPECT_EQ(AnswerOf(waiting[3]), kOpen);
  cef_test::AdvanceClock(kPageContextTimeoutMs);
  EXPECT_EQ(AnswerOf(waiting[3]), "408 Active page did not return context in time.");
}

TEST_F(PageContextActionsTest, ATabThatIsNotShownIsNeverReadNorMadeActive) {
  TavrinHandlerTestPeer::SetLayout(handler(), CefRect(0, 80, 600, 400), /*visible=*/true);
  Activate("t1");
  const auto shown = [&] {
    std::string visible;
    for (const auto& [id, tab] : TavrinHandlerTestPeer::Tabs(handler())) {
      if (tab.overlay && tab.overlay->IsVisible()) visible += id;
    }
    return visible;
  };
  ASSERT_EQ(shown(), "t1");

  EXPECT_EQ(AnswerOf(Request(R"("t2")")), "409 No active web page is available.");
  EXPECT_EQ(ActiveTab(), "t1");
  EXPECT_EQ(shown(), "t1");
  EXPECT_TRUE(cef_test::GetExecutedScripts(tab2_).empty());
  // A page-context delivery from the hidden tab has nothing to answer, and
  // the shown tab is still the one asked.
  EXPECT_EQ(Deliver(tab2_, "1-t2", "{}"), kUnauthorized);
  const cef_test::QueryId id = Request(R"("t1")");
  EXPECT_EQ(LastToken(tab1_), "1-t1");
  EXPECT_EQ(Deliver(tab1_, "1-t1", R"({"title":"Görünen"})"), kOkReply);
  EXPECT_NE(AnswerOf(id).find(R"("title":"Görünen")"), std::string::npos) << AnswerOf(id);
}

}  // namespace
