/*
 * Exercises the browser side of the message router through queries sent from fake browsers' frames
 * and answered by recording handlers. Each test starts the runtime and installs one recording
 * handler at the end of the router's list. Queries then flow from SendQuery to the handlers, and
 * answers come back through their callbacks to the page's answer list. The tests cover one-shot
 * and persistent queries, handler order, and cancellation by page, browser event, handler removal
 * or callback release. They also check message validation, thread hopping and text integrity,
 * mostly via GetAnswers and the handler's recorded queries and cancels.
 */
#include "include/wrapper/cef_message_router.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "include/test/cef_test_control.h"
#include "include/test/cef_test_query.h"
#include "router_fakes.h"
#include "router_recording_handler.h"
#include "runtime_fixture.h"

namespace {

using cef_test::GetAnswers;
using cef_test::QueryAnswer;
using cef_test::QueryId;
using router_fakes::FakeBrowser;
using router_fakes::ForwardingClient;
using router_fakes::RecordingHandler;
using Mode = RecordingHandler::Mode;

// The code and message the page receives when its query ends without a handler's own answer. That
// happens when no handler takes it, or when it is removed, cancelled by the router or released.
constexpr int kCanceledCode = -1;
constexpr char kCanceledMessage[] = "The query has been canceled";

// Asserts the page got exactly one answer and that it is a failure with the given code and
// message.
void ExpectFailure(const std::vector<QueryAnswer>& answers, int code, const std::string& message) {
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].success);
  EXPECT_EQ(answers[0].error_code, code);
  EXPECT_EQ(answers[0].error_message.ToString(), message);
}

// The router runs on the UI thread, so each test starts the runtime.
class MessageRouterTest : public RuntimeTest {
 public:
  void SetUp() override {
    RuntimeTest::SetUp();
    // False appends the handler at the end of the list; the handler-order test shows true puts one
    // in front.
    ASSERT_TRUE(router->AddHandler(&handler, false));
  }

  // Lets go of the router and the kept callbacks while the runtime runs;
  // dropping the router also breaks the cycle browser -> client -> router ->
  // open query -> browser.
  void TearDown() override {
    handler.callbacks.clear();
    client->DropRouter();
    router = nullptr;
    RuntimeTest::TearDown();
  }

  // Sends from the first browser's main frame and returns the page's query id, which is non-zero
  // when the send succeeds. Non-persistent queries take a single answer.
  QueryId Send(const CefString& request, bool persistent = false) {
    return cef_test::SendQuery(browser, browser->GetMainFrame(), request, persistent);
  }

  // Members initialise in declaration order, so the router exists before the client wraps it and
  // the client before the browsers that use it.
  CefRefPtr<CefMessageRouterBrowserSide> router =
      CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
  CefRefPtr<ForwardingClient> client = new ForwardingClient(router);
  CefRefPtr<FakeBrowser> browser = new FakeBrowser(1, client);
  // Both browsers share one client and so one router, which lets the tests check that one
  // browser's events leave the other's queries alone.
  CefRefPtr<FakeBrowser> other_browser = new FakeBrowser(2, client);
  RecordingHandler handler;
};

TEST_F(MessageRouterTest, NonPersistentQueryTakesOnlyItsFirstAnswer) {
  const QueryId id = Send("{\"action\":\"hello\"}");
  ASSERT_NE(id, 0);
  ASSERT_EQ(handler.requests.size(), 1u);
  EXPECT_EQ(handler.requests[0].ToString(), "{\"action\":\"hello\"}");
  EXPECT_FALSE(handler.persistent[0]);
  EXPECT_TRUE(GetAnswers(id).empty());
  // Counts queries that this handler holds for this browser; the null, null form counts every
  // pending query.
  EXPECT_EQ(router->GetPendingCount(browser, &handler), 1);

  CefRefPtr<CefMessageRouterBrowserSide::Callback> callback = handler.last_callback();
  // Only this first answer reaches the page; the later success and failure are dropped, and the
  // handler hears no cancel because the query ended by its answer.
  callback->Success("first");
  callback->Success("second");
  callback->Failure(500, "late");

  const auto answers = GetAnswers(id);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].success);
  EXPECT_EQ(answers[0].response.ToString(), "first");
  EXPECT_EQ(router->GetPendingCount(nullptr, nullptr), 0);
  EXPECT_TRUE(handler.canceled.empty());
}

TEST_F(MessageRouterTest, FailureCarriesCodeAndMessageAndEndsTheQuery) {
  struct Case {
    int code;
    std::u16string message;
  };
  // Codes and messages must pass untouched: a positive code, zero with an empty message, and a
  // negative code with non-ASCII UTF-16 text.
  const Case cases[] = {
      {403, u"Tavrin native bridge requires a main frame."},
      {0, u""},
      {-42, u"\u0130zin verilmedi \u00E7\u00F6\u015F"},
  };
  for (const auto& c : cases) {
    const QueryId id = Send("{}");
    CefRefPtr<CefMessageRouterBrowserSide::Callback> callback = handler.last_callback();
    callback->Failure(c.code, c.message);
    // A success after the failure must not reach the page, so each case still has one answer.
    callback->Success("ignored");
    const auto answers = GetAnswers(id);
    ASSERT_EQ(answers.size(), 1u) << c.code;
    EXPECT_FALSE(answers[0].success);
    EXPECT_EQ(answers[0].error_code, c.code);
    EXPECT_EQ(answers[0].error_message.ToString16(), c.message);
  }
  EXPECT_EQ(router->GetPendingCount(nullptr, nullptr), 0);
}

TEST_F(MessageRouterTest, HandlersAreAskedInOrderUntilOneTakesTheQuery) {
  std::vector<std::string> asked;
  RecordingHandler back("back", &asked), front("front", &asked), middle("middle", &asked);
  ASSERT_TRUE(router->RemoveHandler(&handler));
  // Middle then back are appended, and front is put first, giving front, middle, back.
  ASSERT_TRUE(router->AddHandler(&middle, false));
  ASSERT_TRUE(router->AddHandler(&back, false));
  ASSERT_TRUE(router->AddHandler(&front, true));
  EXPECT_FALSE(router->AddHandler(&middle, true));  // already added: place unchanged
  // Front declines and middle echoes, so "ping" stops at middle and back is never asked.
  front.mode = Mode::kDecline;
  middle.mode = Mode::kEcho;

  const QueryId id = Send("ping");
  EXPECT_EQ(asked, (std::vector<std::string>{"front", "middle"}));
  ASSERT_EQ(GetAnswers(id).size(), 1u);
  EXPECT_EQ(GetAnswers(id)[0].response.ToString(), "ping");
  EXPECT_TRUE(back.queries.empty());

  // The fixture handler was already removed at the top, so a second removal reports false.
  EXPECT_FALSE(router->RemoveHandler(&handler));
  ASSERT_TRUE(router->RemoveHandler(&middle));
  asked.clear();
  // With middle gone the order is front, back, and front still declines, so back is asked.
  Send("again");
  EXPECT_EQ(asked, (std::vector<std::string>{"front", "back"}));
  router->RemoveHandler(&front);
  router->RemoveHandler(&back);
}

TEST_F(MessageRouterTest, QueryThatNoHandlerTakesFailsAsCanceled) {
  // A query that every handler declines, or that meets an empty list, is failed as canceled, and
  // nothing stays pending.
  handler.mode = Mode::kDecline;
  ExpectFailure(GetAnswers(Send("nobody")), kCanceledCode, kCanceledMessage);

  ASSERT_TRUE(router->RemoveHandler(&handler));
  ExpectFailure(GetAnswers(Send("no handlers")), kCanceledCode, kCanceledMessage);
  EXPECT_EQ(router->GetPendingCount(nullptr, nullptr), 0);
}

// Events that end a page's queries without telling the page: a query in
// another browser, or in another frame for a sub-frame navigation, stays.
TEST_F(MessageRouterTest, BrowserEventsCancelTheQueriesTheyEnd) {
  struct Case {
    const char* name;
    std::function<void(MessageRouterTest&)> event;
    bool main_frame_query_ends;
  };
  const Case cases[] = {
      {"main-frame navigation",
       [](MessageRouterTest& t) { t.router->OnBeforeBrowse(t.browser, t.browser->GetMainFrame()); },
       true},
      {"sub-frame navigation",
       [](MessageRouterTest& t) { t.router->OnBeforeBrowse(t.browser, t.browser->sub_frame()); },
       false},
      {"close", [](MessageRouterTest& t) { t.router->OnBeforeClose(t.browser); }, true},
      {"renderer ended",
       [](MessageRouterTest& t) { t.router->OnRenderProcessTerminated(t.browser); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHandler h;
    // A fresh handler put in front takes all three queries: the main frame, the sub-frame and the
    // other browser's main frame.
    ASSERT_TRUE(router->AddHandler(&h, true));
    const QueryId main_query = Send("main");
    // The handler-side id of the query just taken, which differs from the page's query id.
    const int64_t main_id = h.queries.back();
    const QueryId sub_query = cef_test::SendQuery(browser, browser->sub_frame(), "sub");
    const int64_t sub_id = h.queries.back();
    const QueryId other_query =
        cef_test::SendQuery(other_browser, other_browser->GetMainFrame(), "other");
    const int64_t other_id = h.queries.back();

    c.event(*this);

    std::vector<int64_t> expected_canceled;
    // The main-frame query is cancelled before the sub-frame one in every case except sub-frame
    // navigation, which ends only the sub-frame query.
    if (c.main_frame_query_ends) expected_canceled.push_back(main_id);
    expected_canceled.push_back(sub_id);
    EXPECT_EQ(h.canceled, expected_canceled);
    EXPECT_EQ(router->GetPendingCount(browser, &h), c.main_frame_query_ends ? 0 : 1);
    EXPECT_EQ(router->GetPendingCount(other_browser, &h), 1);

    // The ended queries' callbacks are silent; the others still answer.
    for (const int64_t id : {main_id, sub_id, other_id}) h.callbacks[id]->Success("late");
    EXPECT_TRUE(GetAnswers(sub_query).empty());
    EXPECT_EQ(GetAnswers(main_query).size(), c.main_frame_query_ends ? 0u : 1u);
    EXPECT_EQ(GetAnswers(other_query).size(), 1u);
    EXPECT_EQ(h.canceled.size(), expected_canceled.size());  // once each
    // Removing the handler also ends its remaining pending queries, so the next case starts with
    // none.
    router->RemoveHandler(&h);
  }
}

TEST_F(MessageRouterTest, PageCancelEndsOnlyThatQueryWithoutAnAnswer) {
  const QueryId kept = Send("kept");
  const QueryId dropped = Send("dropped");
  const int64_t dropped_id = handler.queries.back();

  // A cancel from another frame's script context does not reach the query.
  ASSERT_TRUE(cef_test::CancelQuery(browser, browser->sub_frame(), dropped));
  EXPECT_TRUE(handler.canceled.empty());

  ASSERT_TRUE(cef_test::CancelQuery(browser, browser->GetMainFrame(), dropped));
  // The repeated cancel is still accepted from the page, but the handler is told only once.
  ASSERT_TRUE(cef_test::CancelQuery(browser, browser->GetMainFrame(), dropped));
  EXPECT_EQ(handler.canceled, std::vector<int64_t>{dropped_id});
  handler.callbacks[dropped_id]->Success("late");
  EXPECT_TRUE(GetAnswers(dropped).empty());
  EXPECT_EQ(router->GetPendingCount(browser, &handler), 1);
  EXPECT_TRUE(GetAnswers(kept).empty());
  // An id the page never issued is refused.
  EXPECT_FALSE(cef_test::CancelQuery(browser, browser->GetMainFrame(), 999999));
}

// Cancelling through the router's own calls tells the page too.
TEST_F(MessageRouterTest, RemoveHandlerAndCancelPendingFailTheQueriesAsCanceled) {
  RecordingHandler second("second");
  ASSERT_TRUE(router->AddHandler(&second, true));
  // Second sits in front but declines the first query, so the fixture handler takes it; it then
  // keeps the next two, including one from the other browser.
  second.mode = Mode::kDecline;
  const QueryId first_query = Send("to first");
  second.mode = Mode::kKeep;
  const QueryId second_query = Send("to second");
  const QueryId other_query =
      cef_test::SendQuery(other_browser, other_browser->GetMainFrame(), "x");

  // Removal cancels both of second's queries in either browser and fails them on the page as
  // canceled, leaving the fixture handler's query alone.
  ASSERT_TRUE(router->RemoveHandler(&second));
  EXPECT_EQ(second.canceled.size(), 2u);
  EXPECT_TRUE(handler.canceled.empty());
  ExpectFailure(GetAnswers(second_query), kCanceledCode, kCanceledMessage);
  ExpectFailure(GetAnswers(other_query), kCanceledCode, kCanceledMessage);
  second.last_callback()->Success("late");
  // The late success after removal adds nothing to the single canceled answer.
  EXPECT_EQ(GetAnswers(second_query).size(), 1u);
  EXPECT_TRUE(GetAnswers(first_query).empty());

  const QueryId other_first =
      cef_test::SendQuery(other_browser, other_browser->GetMainFrame(), "y");
  // A null handler means every handler: the browser's remaining query is cancelled, while the
  // other browser's query, now held by the fixture handler, stays pending.
  router->CancelPending(browser, nullptr);
  EXPECT_EQ(handler.canceled, std::vector<int64_t>{handler.queries[0]});
  ExpectFailure(GetAnswers(first_query), kCanceledCode, kCanceledMessage);
  EXPECT_TRUE(GetAnswers(other_first).empty());
  EXPECT_EQ(router->GetPendingCount(nullptr, &handler), 1);
}

TEST_F(MessageRouterTest, PersistentQueryAnswersUntilCanceled) {
  const QueryId id = Send("watch", true);
  ASSERT_TRUE(handler.persistent.back());
  CefRefPtr<CefMessageRouterBrowserSide::Callback> callback = handler.last_callback();
  // A persistent query delivers every success and stays pending until something ends it.
  callback->Success("one");
  callback->Success("two");
  callback->Success("three");
  EXPECT_EQ(router->GetPendingCount(browser, &handler), 1);

  // After the page's cancel, the later success and failure are dropped, and the handler hears the
  // cancel once.
  cef_test::CancelQuery(browser, browser->GetMainFrame(), id);
  callback->Success("four");
  callback->Failure(1, "after cancel");

  const auto answers = GetAnswers(id);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].response.ToString(), "one");
  EXPECT_EQ(answers[2].response.ToString(), "three");
  EXPECT_EQ(handler.canceled.size(), 1u);
}

TEST_F(MessageRouterTest, PersistentQueryEndsWithItsFailure) {
  const QueryId id = Send("watch", true);
  CefRefPtr<CefMessageRouterBrowserSide::Callback> callback = handler.last_callback();
  callback->Success("update");
  // A failure ends a persistent query: two answers, none pending, and no cancel since the handler
  // ended it.
  callback->Failure(7, "done");
  callback->Success("late");
  const auto answers = GetAnswers(id);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0].success);
  EXPECT_FALSE(answers[1].success);
  EXPECT_EQ(answers[1].error_code, 7);
  EXPECT_EQ(router->GetPendingCount(nullptr, nullptr), 0);
  EXPECT_TRUE(handler.canceled.empty());
}

TEST_F(MessageRouterTest, CallbackKeptPastTheRouterIsSilent) {
  const QueryId id = Send("late");
  CefRefPtr<CefMessageRouterBrowserSide::Callback> callback = handler.last_callback();
  // The fixture's kept callbacks go first, so the local callback is the last one left holding the
  // query.
  handler.callbacks.clear();
  client->DropRouter();
  router = nullptr;  // the last reference: the router is gone

  // Answers on a callback whose router is gone reach nothing and cause no cancel.
  callback->Success("too late");
  callback->Failure(1, "too late");
  callback = nullptr;
  EXPECT_TRUE(GetAnswers(id).empty());
  EXPECT_TRUE(handler.canceled.empty());
}

TEST_F(MessageRouterTest, ReleasingAnOpenQuerysCallbackFailsItAsCanceled) {
  // In this mode the handler lets go of the callback without answering, and the page gets the
  // canceled failure flagged as released.
  handler.mode = Mode::kDrop;
  const QueryId dropped_at_once = Send("drop");
  ExpectFailure(GetAnswers(dropped_at_once), kCanceledCode, kCanceledMessage);
  EXPECT_TRUE(GetAnswers(dropped_at_once)[0].released);

  // A handler that fails the query with the same code and message answered.
  handler.mode = Mode::kKeep;
  const QueryId failed_alike = Send("fail alike");
  handler.last_callback()->Failure(kCanceledCode, kCanceledMessage);
  // Releasing a callback whose query has already ended adds no second answer.
  handler.callbacks.clear();
  ExpectFailure(GetAnswers(failed_alike), kCanceledCode, kCanceledMessage);
  EXPECT_FALSE(GetAnswers(failed_alike)[0].released);

  handler.mode = Mode::kKeep;
  const QueryId dropped_later = Send("keep, then drop", true);
  handler.last_callback()->Success("update");
  EXPECT_EQ(GetAnswers(dropped_later).size(), 1u);
  // Releasing the persistent query's callback adds a released canceled failure after its update.
  // It is not reported to the handler as a cancel.
  handler.callbacks.clear();
  const auto answers = GetAnswers(dropped_later);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[0].released);
  EXPECT_EQ(answers[1].error_code, kCanceledCode);
  EXPECT_TRUE(answers[1].released);
  EXPECT_EQ(router->GetPendingCount(nullptr, nullptr), 0);
  EXPECT_TRUE(handler.canceled.empty());
}

TEST_F(MessageRouterTest, RequestsAndResponsesTravelIntact) {
  std::u16string large;
  // Builds at least three times 16384, that is 49152, UTF-16 units from chunks holding non-ASCII
  // letters, CJK text and a character outside the BMP that needs a surrogate pair.
  for (size_t i = 0; large.size() < 3 * 16384; ++i) {
    large += u"{\"\u011Fr\u00FCp\":\"\U0001F600 \u4E2D\u6587\",\"n\":" +
             std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"}";
  }
  const std::u16string cases[] = {
      u"",
      u"\u0130stanbul \u015Fi\u015Fli \u00E7\u00F6p \U0001F600 \u0645\u0631\u062D\u0628\u0627",
      large,
  };
  // Echo mode answers each request with its own text, so request and response must both equal the
  // input, including the empty case.
  handler.mode = Mode::kEcho;
  for (const auto& text : cases) {
    const QueryId id = Send(text);
    ASSERT_EQ(handler.requests.back().ToString16(), text) << text.size();
    const auto answers = GetAnswers(id);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].success);
    EXPECT_EQ(answers[0].response.ToString16(), text) << text.size();
  }
}

TEST_F(MessageRouterTest, OnlyTheRoutersOwnMessagesAreTaken) {
  CefRefPtr<CefProcessMessage> other_name = CefProcessMessage::Create("somethingElse");
  CefRefPtr<CefProcessMessage> short_query = CefProcessMessage::Create("cefQueryMsg");
  short_query->GetArgumentList()->SetInt(0, 1);
  CefRefPtr<CefProcessMessage> mistyped_cancel = CefProcessMessage::Create("cefQueryCancelMsg");
  mistyped_cancel->GetArgumentList()->SetString(0, "1");
  mistyped_cancel->GetArgumentList()->SetInt(1, 1);
  CefRefPtr<CefProcessMessage> well_formed = CefProcessMessage::Create("cefQueryMsg");
  CefRefPtr<CefListValue> args = well_formed->GetArgumentList();
  args->SetInt(0, 1);
  args->SetInt(1, 1);
  args->SetString(2, "{}");
  args->SetBool(3, false);
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();

  // The browser side takes only messages that come from a renderer, and ignores names that are not
  // its own.
  EXPECT_FALSE(router->OnProcessMessageReceived(browser, frame, PID_BROWSER, well_formed));
  EXPECT_FALSE(router->OnProcessMessageReceived(browser, frame, PID_RENDERER, other_name));
  // Malformed messages under the router's own names, one too short and one with a string where an
  // int belongs, are claimed but reach no handler.
  EXPECT_TRUE(router->OnProcessMessageReceived(browser, frame, PID_RENDERER, short_query));
  EXPECT_TRUE(router->OnProcessMessageReceived(browser, frame, PID_RENDERER, mistyped_cancel));
  EXPECT_TRUE(handler.queries.empty());

  // Names follow the configured functions: another router leaves these be.
  CefMessageRouterConfig config;
  config.js_query_function = "otherQuery";
  config.js_cancel_function = "otherQueryCancel";
  CefRefPtr<ForwardingClient> other_client =
      new ForwardingClient(CefMessageRouterBrowserSide::Create(config));
  CefRefPtr<FakeBrowser> elsewhere = new FakeBrowser(3, other_client);
  // The other router has no handlers and would answer anything it took with the canceled failure,
  // so an empty answer list shows it left the default-named query alone.
  EXPECT_TRUE(GetAnswers(cef_test::SendQuery(elsewhere, elsewhere->GetMainFrame(), "x")).empty());
}

TEST_F(MessageRouterTest, AnswersFromAWorkerReachThePageOnTheUiThread) {
  const QueryId id = Send("query");
  CefRefPtr<CefMessageRouterBrowserSide::Callback> callback = handler.last_callback();
  // Answers made on a worker are posted to the UI thread; the second one is dropped like any
  // answer after the first.
  std::thread([callback] {
    callback->Success("from a worker");
    callback->Success("a second answer is not taken");
  }).join();
  EXPECT_TRUE(GetAnswers(id).empty()) << "posted, not yet delivered";
  // Runs posted tasks until a pass finds none left, which delivers the worker's answer.
  while (cef_test::RunPendingTasks() > 0) {
  }
  ASSERT_EQ(GetAnswers(id).size(), 1u);
  EXPECT_EQ(GetAnswers(id)[0].response.ToString(), "from a worker");

  // A callback whose last reference goes on a worker fails its query there.
  const QueryId dropped = Send("query");
  callback = handler.last_callback();
  handler.callbacks.clear();
  // The callback is moved into the worker so its last reference is released there. The resulting
  // canceled failure, code -1, arrives only after the pending tasks run.
  std::thread([moved = std::move(callback)]() mutable { moved = nullptr; }).join();
  while (cef_test::RunPendingTasks() > 0) {
  }
  ASSERT_EQ(GetAnswers(dropped).size(), 1u);
  EXPECT_EQ(GetAnswers(dropped)[0].error_code, -1);
}

}  // namespace
