// The assistant popover's commands: relayed to the interface page as
// "ai-command" events and answered by its "deliverAiResult".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/bridge_test_support.h"
#include "popover/popover_test_peer.h"

namespace {

// ActionDeliverAiResult gives this one refusal for an unknown token, a spent token, a timed-out
// command and an oversize result alike, so the tests cannot tell these cases apart by the answer.
constexpr char kNotAuthorized[] = "403 AI result was not authorized.";
constexpr char kOkReply[] = R"({"ok":true})";

// |text| as a JSON string (plain characters only).
std::string Quoted(const std::string& text) {
  // The text is wrapped without escaping, so a quote or backslash in |text| would end or change
  // the JSON string.
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

class AiCommandActionsTest : public BridgeTest {
 protected:
  // The clock is manual, so kept commands time out only when a test advances it. The popover is
  // opened with kind "ai", the only kind allowed to send runAiCommand.
  void SetUp() override {
    cef_test::UseManualClock();
    BridgeTest::SetUp();
    // The assistant popover as the interface page opens it.
    handler().ShowToolbarPopover("ai", CefRect(100, 60, 360, 420), false, "tr", {}, "", false);
    // Runs the posted tasks so the popover page is shown before its browser is fetched.
    TestBrowserProcess::RunTasks();
    popover_ = PopoverTestPeer::Browser(handler());
    ASSERT_TRUE(popover_);
  }
  void TearDown() override {
    // Drops the test's reference to the popover browser before the base fixture tears the handler
    // down.
    popover_ = nullptr;
    BridgeTest::TearDown();
  }

  // |command_json| is spliced in raw, so callers pass a JSON value; "12" sends a number. The
  // returned query may still be unanswered, because accepted commands wait for a result.
  cef_test::QueryId RunCommand(const std::string& command_json) {
    const cef_test::QueryId id =
        cef_test::SendQuery(popover_, popover_->GetMainFrame(),
                            R"({"action":"runAiCommand","command":)" + command_json + "}");
    EXPECT_NE(id, 0);
    TestBrowserProcess::RunTasks();
    return id;
  }

  // The token is always sent as a string. An empty |result_json| leaves the "result" field out
  // entirely rather than sending an empty string.
  std::string DeliverResult(const std::string& token, const std::string& result_json) {
    return Ask(ui(), R"({"action":"deliverAiResult","token":")" + token + "\"" +
                         (result_json.empty() ? "" : R"(,"result":)" + result_json) + "}");
  }

  // The "detail" of the last "ai-command" event the interface page got.
  CefRefPtr<CefDictionaryValue> LastCommandEvent() {
    // Takes the newest event only. It returns null when no event has been dispatched or its detail
    // does not parse to an object.
    const std::vector<std::string> events = process_.UiEvents("ai-command");
    if (events.empty()) return nullptr;
    const std::string& script = events.back();
    // 8 is the length of "{detail:", so |start| lands on the detail object's opening brace. |end|
    // comes from the last "}));" in the script.
    const size_t start = script.find("{detail:") + 8;
    const size_t end = script.rfind("}));");
    CefRefPtr<CefValue> detail = CefParseJSON(script.substr(start, end - start), JSON_PARSER_RFC);
    if (!detail || detail->GetType() != VTYPE_DICTIONARY) return nullptr;
    return detail->GetDictionary()->Copy(false);
  }

  // Yields "open" while unanswered, "answers: N" if answered more than once, the JSON on success,
  // else code and message, for example "408 AI command timed out.".
  static std::string AnswerOf(cef_test::QueryId id) {
    const std::vector<cef_test::QueryAnswer> answers = cef_test::GetAnswers(id);
    if (answers.empty()) return "open";
    if (answers.size() > 1) return "answers: " + std::to_string(answers.size());
    if (answers[0].success) return answers[0].response.ToString();
    return std::to_string(answers[0].error_code) + " " + answers[0].error_message.ToString();
  }

  CefRefPtr<CefBrowser> popover_;
};

TEST_F(AiCommandActionsTest, ACommandReachesTheInterfaceAndItsResultTheAssistant) {
  // "ş" is two bytes in UTF-8, so the command is exactly kMaxCommandBytes long and must still be
  // relayed.
  const std::string command = std::string(4094, 'k') + "ş";  // 4096 bytes
  const cef_test::QueryId id = RunCommand(Quoted(command));
  EXPECT_EQ(AnswerOf(id), "open");
  CefRefPtr<CefDictionaryValue> event = LastCommandEvent();
  ASSERT_TRUE(event);
  // Exactly the three keys type, token and command. Nothing else from the request reaches the
  // interface page.
  EXPECT_EQ(event->GetSize(), 3u);
  EXPECT_EQ(event->GetString("type").ToString(), "ai-command");
  EXPECT_EQ(event->GetString("command").ToString(), command);
  const std::string token = event->GetString("token").ToString();
  // This is the first command kept by the fresh fixture, so its token is "ai-1".
  EXPECT_EQ(token, "ai-1");

  // Exactly kMaxResultBytes, the largest result that is still accepted.
  const std::string result(262144, 'r');
  EXPECT_EQ(DeliverResult(token, Quoted(result)), kOkReply);
  EXPECT_EQ(AnswerOf(id), R"({"result":")" + result + "\"}");
  // Answered once: the token is spent and the time-out finds nothing.
  EXPECT_EQ(DeliverResult(token, R"("again")"), kNotAuthorized);
  // A full time-out after the answer adds no second answer.
  cef_test::AdvanceClock(kAiCommandTimeoutMs);
  EXPECT_EQ(cef_test::GetAnswers(id).size(), 1u);

  // An empty result, or none at all, is a result.
  const cef_test::QueryId empty = RunCommand(R"("özetle")");
  EXPECT_EQ(DeliverResult(LastCommandEvent()->GetString("token").ToString(), R"("")"), kOkReply);
  EXPECT_EQ(AnswerOf(empty), R"({"result":""})");
  const cef_test::QueryId missing = RunCommand(R"("çevir")");
  EXPECT_EQ(DeliverResult(LastCommandEvent()->GetString("token").ToString(), ""), kOkReply);
  EXPECT_EQ(AnswerOf(missing), R"({"result":""})");
}

// A command that is not a string reads as empty and gets the same refusal as "" or 4097 bytes.
TEST_F(AiCommandActionsTest, CommandsOutsideTheirBoundsAreRefused) {
  const struct {
    std::string command_json;
    const char* answer;
  } cases[] = {
      {Quoted(std::string(4097, 'k')), "400 AI command is empty or too large."},
      {R"("")", "400 AI command is empty or too large."},
      {"12", "400 AI command is empty or too large."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnswerOf(RunCommand(c.command_json)), c.answer) << c.command_json.substr(0, 20);
  }
  // Refused commands are never kept, so no event reaches the interface page.
  EXPECT_TRUE(process_.UiEvents("ai-command").empty());

  // Four may wait; the fifth is refused at once.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(AnswerOf(RunCommand(R"("c")")), "open");
  EXPECT_EQ(AnswerOf(RunCommand(R"("c")")), "429 Too many AI commands are running.");
  EXPECT_EQ(process_.UiEvents("ai-command").size(), 4u);

  // Another popover's page may not send commands.
  BridgeTestPeer::SetPopoverKind(handler(), "address-suggestions");
  EXPECT_EQ(Ask(popover_, R"({"action":"runAiCommand","command":"c"})"),
            "403 Toolbar popover action is not allowed.");
}

TEST_F(AiCommandActionsTest, AnOversizeOrLateResultIsRefusedAndTheCommandTimesOut) {
  const cef_test::QueryId id = RunCommand(R"("uzun yanıt")");
  const std::string token = LastCommandEvent()->GetString("token").ToString();
  // One byte over kMaxResultBytes: refused, and the token is not taken, so the command stays open.
  EXPECT_EQ(DeliverResult(token, Quoted(std::string(262145, 'r'))), kNotAuthorized);
  EXPECT_EQ(DeliverResult("ai-99", R"("x")"), kNotAuthorized);
  EXPECT_EQ(AnswerOf(id), "open");

  // The time-out fires at exactly kAiCommandTimeoutMs: still open one millisecond before, answered
  // with 408 at the bound.
  cef_test::AdvanceClock(kAiCommandTimeoutMs - 1);
  EXPECT_EQ(AnswerOf(id), "open");
  cef_test::AdvanceClock(1);
  EXPECT_EQ(AnswerOf(id), "408 AI command timed out.");
  // The time-out removed the token, so a late result finds nothing to answer.
  EXPECT_EQ(DeliverResult(token, R"("geç")"), kNotAuthorized);
}

}  // namespace
