// The message router in pages of the engine: the application's renderer
// side defines cefQuery and cefQueryCancel in every frame before the page's
// scripts, carries queries to the browser side with their browser and
// frame, and the answers back into the frame.

#include <memory>

#include "include/cef_render_process_handler.h"
#include "include/wrapper/cef_message_router.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::EngineTest;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using engine_test::LogHas;
using views_test::Tag;

// The application: its renderer part installs the router's renderer side,
// as a product's application object does.
class RouterApp : public CefApp, public CefRenderProcessHandler {
 public:
  // Returning this makes the same object the renderer's process handler, so the four hooks below
  // are called at all.
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
  void OnWebKitInitialized() override {
    // The later hooks dereference renderer_side_, so they rely on this running first; the browser
    // side in SetUp uses the same default config, which the router needs on both sides.
    renderer_side_ = CefMessageRouterRendererSide::Create(CefMessageRouterConfig());
  }
  void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override {
    // Each new script context, one per frame, is handed to the router, which is where the page
    // gets cefQuery and cefQueryCancel.
    renderer_side_->OnContextCreated(browser, frame, context);
  }
  void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override {
    // Releasing the context lets the router drop that frame's open queries.
    renderer_side_->OnContextReleased(browser, frame, context);
  }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    // Answers sent back by the browser side arrive here and are passed to the frame that asked.
    return renderer_side_->OnProcessMessageReceived(browser, frame, source_process, message);
  }
  // Counts the contexts the router holds for the browser: one per live frame.
  int contexts(CefRefPtr<CefBrowser> browser) { return renderer_side_->GetContextCount(browser); }

 private:
  CefRefPtr<CefMessageRouterRendererSide> renderer_side_;
  IMPLEMENT_REFCOUNTING(RouterApp);
};

// Answers "echo:X" with X, "fail" with a failure, "twice" (persistent) with
// two answers and keeps "hold"; logs each query and cancellation.
class QueryHandler : public CefMessageRouterBrowserSide::Handler {
 public:
  // The log is not owned and must outlive the handler; the fixture passes its own log.
  explicit QueryHandler(std::vector<std::string>* log) : log_(log) {}

  bool OnQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int64_t,
               const CefString& request, bool persistent, CefRefPtr<Callback> callback) override {
    const std::string text = request.ToString();
    // The tests match this exact shape, for example "OnQuery <tag> sub echo:inner" or "OnQuery
    // <tag> main twice persistent".
    log_->push_back("OnQuery " + Tag(browser) + (frame->IsMain() ? " main " : " sub ") + text +
                    (persistent ? " persistent" : ""));
    // rfind at position 0 is a prefix test: "echo:abc" gives substr(5) = "abc".
    if (text.rfind("echo:", 0) == 0) {
      callback->Success(text.substr(5));
    } else if (text == "fail") {
      // The page sees this as "failed:7:refused here".
      callback->Failure(7, "refused here");
    } else if (text == "twice") {
      // Both answers reach the page only because the test sends "twice" as persistent.
      callback->Success("one");
      callback->Success("two");
    } else {
      // Keeping the callback keeps the query open until the test answers it or it is cancelled.
      held.push_back(callback);
    }
    // Returning true for every request claims each query, whatever its text.
    return true;
  }
  // Logged as "OnQueryCanceled <tag>", which the cancellation test waits for.
  void OnQueryCanceled(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>, int64_t) override {
    log_->push_back("OnQueryCanceled " + Tag(browser));
  }

  // Callbacks in arrival order; the tests read its size and back().
  std::vector<CefRefPtr<Callback>> held;

 private:
  std::vector<std::string>* log_;
};

// A client that hands the router what a product's client hands it.
class RouterClient : public views_test::TestClient {
 public:
  RouterClient(std::vector<std::string>* log, CefRefPtr<CefMessageRouterBrowserSide> router)
      : TestClient(log), router_(router) {}

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    // Without this, no query from a renderer would reach QueryHandler.
    return router_->OnProcessMessageReceived(browser, frame, source_process, message);
  }
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request, bool user_gesture, bool is_redirect) override {
    // The router cancels the frame's open queries here, which is what a navigation with a held
    // query checks.
    router_->OnBeforeBrowse(browser, frame);
    return TestClient::OnBeforeBrowse(browser, frame, request, user_gesture, is_redirect);
  }
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override {
    // The router cancels the closing browser's queries before the base client's own handling.
    router_->OnBeforeClose(browser);
    TestClient::OnBeforeClose(browser);
  }

 private:
  CefRefPtr<CefMessageRouterBrowserSide> router_;
};

class RouterTest : public EngineTest {
 protected:
  void SetUp() override {
    // The application is in place before EngineTest::SetUp runs.
    app_ = router_app_ = new RouterApp();
    EngineTest::SetUp();
    router_ = CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
    handler_ = std::make_unique<QueryHandler>(&log);
    // false adds the handler at the end of the router's list.
    router_->AddHandler(handler_.get(), false);
    // The client is replaced after the base SetUp, so browsers opened later use this one.
    client = new RouterClient(&log, router_);
  }
  void TearDown() override {
    // The handler is removed while handler_ still lives, before the base teardown.
    router_->RemoveHandler(handler_.get());
    EngineTest::TearDown();
  }

  // Sends |request| from the page's |frame_expression| window and waits for
  // the answers it gets ("ok:<text>" or "failed:<code>:<message>", joined).
  std::string Query(CefRefPtr<CefBrowser> browser, const std::string& request,
                    bool persistent = false, const std::string& frame_expression = "window") {
    // The promise resolves after this many successes: 2 for a persistent query such as "twice",
    // else 1; a failure resolves at once with whatever came before it.
    const std::string answers = std::to_string(persistent ? 2 : 1);
    return Evaluate(browser, "new Promise((resolve) => { const got = []; " + frame_expression +
                                 ".cefQuery({request: " + Quoted(request) +
                                 ", persistent: " + (persistent ? "true" : "false") +
                                 ", onSuccess: (text) => { got.push('ok:' + text); if (got.length "
                                 "== " +
                                 answers +
                                 ") resolve(got.join()); }, onFailure: (code, message) => "
                                 "resolve(got.concat('failed:' + code + ':' + message).join()) "
                                 "}); })");
  }

  // Single quotes make a JS literal, so the double quotes of the echo request pass through
  // unchanged.
  static std::string Quoted(const std::string& text) { return "'" + text + "'"; }

  CefRefPtr<RouterApp> router_app_;
  CefRefPtr<CefMessageRouterBrowserSide> router_;
  std::unique_ptr<QueryHandler> handler_;
};

TEST_F(RouterTest, AQueryGoesToTheBrowserSideAndItsAnswerBackToThePage) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/echo?title=router"));
  ASSERT_TRUE(WaitForLoad(browser));
  // Evaluate returns a JSON string, so the inner double quotes come back escaped.
  EXPECT_EQ(Query(browser, "echo:merhaba \"dünya\""), "\"ok:merhaba \\\"dünya\\\"\"");
  EXPECT_EQ(Query(browser, "fail"), "\"failed:7:refused here\"");
  EXPECT_EQ(Query(browser, "twice", /*persistent=*/true), "\"ok:one,ok:two\"");
  EXPECT_TRUE(LogHas(log, "OnQuery " + Tag(browser) + " main echo:merhaba \"dünya\""));
  EXPECT_TRUE(LogHas(log, "OnQuery " + Tag(browser) + " main twice persistent"));
}

TEST_F(RouterTest, TheFunctionsAreThereBeforeThePagesScriptsAndInEveryFrame) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/query_at_start.html"));
  // The page's own script queries as it starts and puts the answer in its title.
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return LogHas(log, "OnTitleChange " + Tag(browser) + " answered at start"); },
      kWaitMs));
  ASSERT_TRUE(WaitForLoad(browser));
  // The sub-frame's query is told apart from the main frame's.
  EXPECT_EQ(Query(browser, "echo:inner", false, "document.getElementById('inner').contentWindow"),
            "\"ok:inner\"");
  EXPECT_TRUE(LogHas(log, "OnQuery " + Tag(browser) + " sub echo:inner"));
  // The page can neither replace the functions nor see the runtime's way out.
  EXPECT_EQ(Evaluate(browser, "window.cefQuery = null; typeof window.cefQuery"), "\"function\"");
  EXPECT_EQ(Evaluate(browser,
                     "Object.getOwnPropertyNames(window).filter((n) => "
                     "n.startsWith('__tavrin')).filter((n) => !n.includes('Answer')).length"),
            "0");
  // One context for the main frame and one for its iframe.
  EXPECT_EQ(router_app_->contexts(browser), 2);
}

TEST_F(RouterTest, OpenQueriesAreCancelledWhenThePageGoesOrCancelsThem) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/echo?title=holding"));
  ASSERT_TRUE(WaitForLoad(browser));
  // cefQuery returns the query's id, kept in window.held for cancellation.
  Evaluate(browser, "window.held = window.cefQuery({request: 'hold'}); 1");
  // Waiting until the handler holds the query means the cancel below reaches an open one.
  ASSERT_TRUE(cef_test::RunUntil([&] { return handler_->held.size() == 1; }, kWaitMs));
  Evaluate(browser, "window.cefQueryCancel(window.held); 1");
  ASSERT_TRUE(
      cef_test::RunUntil([&] { return LogHas(log, "OnQueryCanceled " + Tag(browser)); }, kWaitMs));

  // Clearing the log lets the next LogHas see only the cancellation caused by navigation.
  log.clear();
  Evaluate(browser, "window.cefQuery({request: 'hold'}); 1");
  ASSERT_TRUE(cef_test::RunUntil([&] { return handler_->held.size() == 2; }, kWaitMs));
  // WaitForLoad counts only log entries after mark, so the earlier load does not count.
  const size_t mark = log.size();
  browser->GetMainFrame()->LoadURL(FixtureUrl("/echo?title=next"));
  ASSERT_TRUE(WaitForLoad(browser, mark));
  EXPECT_TRUE(LogHas(log, "OnQueryCanceled " + Tag(browser)));
  // An answer to a cancelled query reaches nobody.
  handler_->held.back()->Success("late");
  EXPECT_EQ(Evaluate(browser, "document.title"), "\"next\"");
}

}  // namespace
