// CefURLRequest against the loopback web fixture: its hosts are reached by
// name through the fixture's proxy, given as Chromium's --proxy-server.

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fixtures/https_fixture_client.h"
#include "include/cef_app.h"
#include "include/cef_task.h"
#include "include/cef_urlrequest.h"
#include "include/test/cef_test_control.h"
#include "runtime_fixture.h"

namespace {

using test_fixtures::PatternBytes;

// Records what a request tells its client, and checks that it is told on
// the UI thread, with nothing after the completion and nothing but the
// completion after the client's own Cancel.
class RecordingClient : public CefURLRequestClient {
 public:
  // The status, error and response are read from the request only here, so tests see its final
  // state. Passing true keeps a completion that follows the client's own Cancel from counting as
  // misplaced.
  void OnRequestComplete(CefRefPtr<CefURLRequest> request) override {
    Note(true);
    ++completions;
    status = request->GetRequestStatus();
    error = request->GetRequestError();
    response = request->GetResponse();
  }
  void OnUploadProgress(CefRefPtr<CefURLRequest>, int64_t, int64_t) override { Note(); }
  // Only the latest pair is kept. With a known length the last pair is (total, total); without one
  // the total stays -1, as the open-ended case below expects.
  void OnDownloadProgress(CefRefPtr<CefURLRequest>, int64_t current, int64_t total) override {
    Note();
    last_progress = {current, total};
  }
  // Pieces are appended in arrival order. on_data runs after the piece is counted, so a hook that
  // cancels sees data_calls already including this piece.
  void OnDownloadData(CefRefPtr<CefURLRequest> request, const void* data, size_t length) override {
    Note();
    ++data_calls;
    body.append(static_cast<const char*>(data), length);
    if (on_data) on_data(request);
  }
  // Cancels |request| from inside a callback.
  void Cancel(CefRefPtr<CefURLRequest> request) {
    // The flag is set before calling Cancel, so any callback other than the completion that Cancel
    // itself triggers counts as misplaced.
    canceled = true;
    request->Cancel();
  }
  bool GetAuthCredentials(bool is_proxy, const CefString& host, int port, const CefString& realm,
                          const CefString& scheme, CefRefPtr<CefAuthCallback> callback) override {
    Note();
    // Each ask is recorded as kind, host:port, realm and scheme, for example "server
    // fixture.tavrin.test:443 fixture basic". With no on_auth hook it returns false, which refuses
    // the request.
    questions.push_back((is_proxy ? "proxy " : "server ") + host.ToString() + ":" +
                        std::to_string(port) + " " + realm.ToString() + " " + scheme.ToString());
    return on_auth ? on_auth(callback) : false;
  }

  // Out of order or off the UI thread.
  int misplaced_calls = 0;
  bool canceled = false;
  int completions = 0;
  int data_calls = 0;
  std::string body;
  // {-2, -2} marks that no progress arrived at all, which is distinct from the -1 used for an
  // unknown total.
  std::pair<int64_t, int64_t> last_progress{-2, -2};
  std::vector<std::string> questions;
  // Stays UR_UNKNOWN until a completion arrives.
  CefURLRequest::Status status = UR_UNKNOWN;
  CefURLRequest::ErrorCode error = ERR_NONE;
  CefRefPtr<CefResponse> response;
  std::function<void(CefRefPtr<CefURLRequest>)> on_data;
  std::function<bool(CefRefPtr<CefAuthCallback>)> on_auth;

 private:
  void Note(bool completion = false) {
    // A second completion is also counted, because completions is already above zero when it
    // arrives.
    if (completions > 0 || (canceled && !completion) || !CefCurrentlyOn(TID_UI)) {
      ++misplaced_calls;
    }
  }
  IMPLEMENT_REFCOUNTING(RecordingClient);
};

// Each test starts the runtime at most once through Start. TearDown shuts it down only when
// started_ is set, so a test that shuts down by itself must clear started_.
class UrlRequestTest : public testing::Test {
 protected:
  // Runs once for the whole suite, before any test starts the runtime.
  static void SetUpTestSuite() { ASSERT_TRUE(test_fixtures::TrustTestAuthority()); }

  void TearDown() override {
    if (started_) CefShutdown();
  }

  void Start(const std::string& switches) {
    // The command line must be set before CefInitialize, which reads the switches. The first token
    // stands in the program-name position, so the switches follow it.
    cef_test::SetGlobalCommandLine(CefString("tavrin.exe " + switches));
    CefSettings settings;
    ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr));
    started_ = true;
  }
  void StartWithFixtureProxy() { Start("--proxy-server=" + test_fixtures::Proxy()); }

  static CefRefPtr<CefURLRequest> Request(const std::string& url,
                                          CefRefPtr<CefURLRequestClient> client,
                                          const std::string& method = "GET") {
    CefRefPtr<CefRequest> request = CefRequest::Create();
    request->SetURL(url);
    request->SetMethod(method);
    // Skipping the cache makes each test reach the fixture instead of getting a stored answer from
    // an earlier request.
    request->SetFlags(UR_FLAG_SKIP_CACHE);
    // Returns null when the runtime refuses to create the request, as the thread test below
    // checks.
    return CefURLRequest::Create(request, client, nullptr);
  }

  // Runs the UI thread's tasks until |client| has completed, then a little
  // longer so that anything wrongly sent after the completion shows.
  static bool RunUntilComplete(RecordingClient& client) {
    // It sleeps 1 ms only when no task ran, so it keeps spinning while work is queued. It gives up
    // after 60 s without a completion.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (client.completions == 0 && std::chrono::steady_clock::now() < deadline) {
      if (cef_test::RunPendingTasks() == 0) Sleep(1);
    }
    // Drains whatever is still queued, so any callback wrongly sent after the completion reaches
    // Note before the count is checked.
    while (cef_test::RunPendingTasks() > 0) {
    }
    // Exactly one completion is required; a duplicate also fails the test.
    return client.completions == 1;
  }

  static std::string Fetch(RecordingClient& client, const std::string& url) {
    CefRefPtr<CefURLRequest> request = Request(url, &client);
    // A null request or a timeout turns into a fixed text, so the EXPECT_EQ message shows what
    // went wrong instead of stale numbers.
    if (!request || !RunUntilComplete(client)) return "no completion";
    // Gives the numeric status and error joined by a space, for example the value of UR_SUCCESS
    // followed by " 0".
    return std::to_string(client.status) + " " + std::to_string(client.error);
  }

  bool started_ = false;
};

constexpr char kFixture[] = "https://fixture.tavrin.test";

TEST_F(UrlRequestTest, DeliversTheBodyInPiecesThenCompletesOnce) {
  StartWithFixtureProxy();
  CefRefPtr<RecordingClient> client = new RecordingClient();
  // 300000 bytes in pieces of 20000 gives the client several data calls, which the data_calls
  // check below relies on.
  const std::string url = std::string(kFixture) + "/bytes/300000?chunk=20000";
  CefRefPtr<CefURLRequest> request = Request(url, client);
  ASSERT_TRUE(request);
  // Right after creation the request is pending, and the request it was built from has become
  // read-only.
  EXPECT_EQ(request->GetRequestStatus(), UR_IO_PENDING);
  EXPECT_TRUE(request->GetRequest()->IsReadOnly());
  ASSERT_TRUE(RunUntilComplete(*client));

  EXPECT_EQ(client->status, UR_SUCCESS);
  EXPECT_EQ(client->error, ERR_NONE);
  EXPECT_EQ(client->misplaced_calls, 0);
  EXPECT_TRUE(client->body == PatternBytes(300000));
  EXPECT_GT(client->data_calls, 1);
  EXPECT_EQ(client->last_progress, std::make_pair(int64_t{300000}, int64_t{300000}));
  ASSERT_TRUE(client->response);
  EXPECT_EQ(client->response->GetStatus(), 200);
  EXPECT_EQ(client->response->GetStatusText().ToString(), "OK");
  EXPECT_EQ(client->response->GetURL().ToString(), url);
  EXPECT_EQ(client->response->GetMimeType().ToString(), "application/octet-stream");
  // The header is looked up here by its lower-case name, while the map below is checked under the
  // key "Content-Type".
  EXPECT_EQ(client->response->GetHeaderByName("content-length").ToString(), "300000");
  CefResponse::HeaderMap headers;
  client->response->GetHeaderMap(headers);
  EXPECT_EQ(headers.count("Content-Type"), 1u);
}

TEST_F(UrlRequestTest, TheProxyComesFromTheSwitchAndLoopbackGoesAroundIt) {
  // Nothing listens on port 1.
  Start("--proxy-server=http://127.0.0.1:1");
  CefRefPtr<RecordingClient> named = new RecordingClient();
  // A named host goes to the unreachable proxy and fails there.
  EXPECT_EQ(Fetch(*named, std::string(kFixture) + "/bytes/10"),
            std::to_string(UR_FAILED) + " " + std::to_string(ERR_PROXY_CONNECTION_FAILED));
  CefRefPtr<RecordingClient> loopback = new RecordingClient();
  // A loopback address bypasses the proxy and reaches the fixture's plain HTTP port directly.
  EXPECT_EQ(Fetch(*loopback, "http://127.0.0.1:" + test_fixtures::HttpPort() + "/bytes/10"),
            std::to_string(UR_SUCCESS) + " 0");
  EXPECT_TRUE(loopback->body == PatternBytes(10));
}

TEST_F(UrlRequestTest, DirectRequestsDoNotFindTheFixturesNames) {
  // With no proxy, the fixture's host names must be resolved directly and fail, so no response or
  // body ever exists.
  Start("--proxy-server=direct://");
  CefRefPtr<RecordingClient> client = new RecordingClient();
  EXPECT_EQ(Fetch(*client, std::string(kFixture) + "/bytes/10"),
            std::to_string(UR_FAILED) + " " + std::to_string(ERR_NAME_NOT_RESOLVED));
  EXPECT_FALSE(client->response);
  EXPECT_TRUE(client->body.empty());
}

TEST_F(UrlRequestTest, AProxySwitchItCannotFollowFailsEveryRequest) {
  // A socks5 proxy on the switch ends in the same proxy-connection error as the unreachable HTTP
  // proxy above.
  Start("--proxy-server=socks5://127.0.0.1:1080");
  CefRefPtr<RecordingClient> client = new RecordingClient();
  EXPECT_EQ(Fetch(*client, std::string(kFixture) + "/bytes/10"),
            std::to_string(UR_FAILED) + " " + std::to_string(ERR_PROXY_CONNECTION_FAILED));
}

TEST_F(UrlRequestTest, FollowsRedirectsItselfAndReportsTheFinalUrl) {
  StartWithFixtureProxy();
  const std::string other = "https://other.tavrin.test/bytes/5";
  struct Case {
    std::string url;
    std::string outcome;
    std::string final_url;
  };
  const std::string ok = std::to_string(UR_SUCCESS) + " 0";
  // In order, the cases cover a default-code redirect, a cross-host 307, a 301 chained into a 308
  // that ends on http, and a relative target resolved against /redirect. Then come an endless
  // self-redirect, a non-http scheme and a host with a space.
  const Case cases[] = {
      {std::string(kFixture) + "/redirect?to=/bytes/5", ok, std::string(kFixture) + "/bytes/5"},
      {std::string(kFixture) + "/redirect?code=307&to=" + other, ok, other},
      {std::string(kFixture) + "/redirect?code=301&to=%2Fredirect%3Fcode%3D308%26to%3D" +
           "http%3A%2F%2Ffixture.tavrin.test%2Fbytes%2F5",
       ok, "http://fixture.tavrin.test/bytes/5"},
      {std::string(kFixture) + "/redirect?to=bytes/5", ok, std::string(kFixture) + "/bytes/5"},
      // A redirect to itself, again and again.
      {std::string(kFixture) + "/redirect", "", ""},
      {std::string(kFixture) + "/redirect?to=ftp://fixture.tavrin.test/x",
       std::to_string(UR_FAILED) + " " + std::to_string(ERR_UNSAFE_REDIRECT), ""},
      {std::string(kFixture) + "/redirect?to=http://bad%20host/",
       std::to_string(UR_FAILED) + " " + std::to_string(ERR_INVALID_REDIRECT), ""},
  };
  for (const Case& c : cases) {
    CefRefPtr<RecordingClient> client = new RecordingClient();
    const std::string outcome = Fetch(*client, c.url);
    // An empty expected outcome marks the endless redirect, which must end in
    // ERR_TOO_MANY_REDIRECTS.
    if (c.outcome.empty()) {
      EXPECT_EQ(outcome, std::to_string(UR_FAILED) + " " + std::to_string(ERR_TOO_MANY_REDIRECTS))
          << c.url;
      continue;
    }
    EXPECT_EQ(outcome, c.outcome) << c.url;
    // Failing cases carry no final URL, so only their outcome is checked.
    if (c.final_url.empty()) continue;
    ASSERT_TRUE(client->response) << c.url;
    EXPECT_EQ(client->response->GetURL().ToString(), c.final_url) << c.url;
    EXPECT_EQ(client->body, PatternBytes(5)) << c.url;
  }
}

TEST_F(UrlRequestTest, CancelFromInsideTheDataStopsTheTransferAtOnce) {
  StartWithFixtureProxy();
  CefRefPtr<RecordingClient> client = new RecordingClient();
  int calls_at_cancel = -1;
  // calls_at_cancel starts at -1, so only the first data call cancels; any later call returns at
  // once.
  client->on_data = [&](CefRefPtr<CefURLRequest> request) {
    if (calls_at_cancel >= 0) return;
    calls_at_cancel = client->data_calls;
    client->Cancel(request);
    // Canceled, not yet completed.
    EXPECT_EQ(request->GetRequestStatus(), UR_CANCELED);
    EXPECT_EQ(client->completions, 0);
  };
  // 64 << 20 is 67108864 bytes, sent in 64 KiB pieces 2 ms apart, so the transfer is far from done
  // when the first piece arrives.
  const int64_t total = 64 << 20;
  EXPECT_EQ(Fetch(*client, std::string(kFixture) + "/bytes/" + std::to_string(total) +
                               "?chunk=65536&delay_ms=2&tag=cancel-inside"),
            std::to_string(UR_CANCELED) + " " + std::to_string(ERR_ABORTED));
  // No piece arrives after the cancel. On the fixture's side the answer stays incomplete, with
  // fewer than 33554432 bytes sent.
  EXPECT_EQ(client->data_calls, calls_at_cancel);
  EXPECT_EQ(client->misplaced_calls, 0);
  const std::optional<test_fixtures::Answer> answer = test_fixtures::FindAnswer("cancel-inside");
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->complete);
  EXPECT_LT(answer->sent, total / 2);
}

TEST_F(UrlRequestTest, NoDataReachesTheClientAfterItsCancel) {
  StartWithFixtureProxy();
  CefRefPtr<RecordingClient> client = new RecordingClient();
  // Each data call cancels, but only one may ever arrive.
  client->on_data = [&client](CefRefPtr<CefURLRequest> request) { client->Cancel(request); };
  // The whole body is sent before the UI thread looks, so the worker has
  // queued several pieces by the time the first reaches the client.
  ASSERT_TRUE(Request(std::string(kFixture) + "/bytes/524288?tag=queued-pieces", client));
  const std::optional<test_fixtures::Answer> answer = test_fixtures::FindAnswer("queued-pieces");
  // This is checked before any UI task runs, so the whole body is already sent while the client
  // has seen nothing.
  ASSERT_TRUE(answer && answer->complete);
  ASSERT_TRUE(RunUntilComplete(*client));
  EXPECT_EQ(client->status, UR_CANCELED);
  // One data call despite the queued pieces shows that those pieces are dropped after the cancel.
  EXPECT_EQ(client->data_calls, 1);
  EXPECT_EQ(client->misplaced_calls, 0);
}

TEST_F(UrlRequestTest, CancelBeforeAnyDataCompletesLaterWithNone) {
  StartWithFixtureProxy();
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<CefURLRequest> request =
      Request(std::string(kFixture) + "/bytes/1000?delay_ms=50&chunk=10", client);
  ASSERT_TRUE(request);
  request->Cancel();
  EXPECT_EQ(client->completions, 0) << "the completion is never inside Cancel";
  // A second Cancel must add no second completion; RunUntilComplete would fail on two.
  request->Cancel();
  ASSERT_TRUE(RunUntilComplete(*client));
  EXPECT_EQ(client->status, UR_CANCELED);
  // Completes with no data at all, since the cancel came first.
  EXPECT_EQ(client->data_calls, 0);
  EXPECT_EQ(client->misplaced_calls, 0);
}

TEST_F(UrlRequestTest, AsksTheClientForCredentials) {
  StartWithFixtureProxy();
  const std::string url = std::string(kFixture) + "/auth/ada/secret";
  const std::string question = "server fixture.tavrin.test:443 fixture basic";

  // Refused: the 401 is the answer.
  CefRefPtr<RecordingClient> refused = new RecordingClient();
  // The refusal leaves the 401 as an ordinary answer, so the request succeeds.
  EXPECT_EQ(Fetch(*refused, url), std::to_string(UR_SUCCESS) + " 0");
  EXPECT_EQ(refused->questions, std::vector<std::string>{question});
  ASSERT_TRUE(refused->response);
  EXPECT_EQ(refused->response->GetStatus(), 401);
  EXPECT_EQ(refused->body, "who are you");

  // Given later, from a task: the request goes on with them.
  CefRefPtr<RecordingClient> given = new RecordingClient();
  // Returning true and answering later from a posted UI task shows that credentials may come after
  // the callback returns.
  given->on_auth = [](CefRefPtr<CefAuthCallback> callback) {
    CefPostTask(TID_UI, Closure([callback] { callback->Continue("ada", "secret"); }));
    return true;
  };
  EXPECT_EQ(Fetch(*given, url), std::to_string(UR_SUCCESS) + " 0");
  ASSERT_TRUE(given->response);
  EXPECT_EQ(given->response->GetStatus(), 200);
  EXPECT_EQ(given->body, "welcome");

  // Wrong ones are asked for again; a callback let go unanswered refuses.
  CefRefPtr<RecordingClient> wrong = new RecordingClient();
  wrong->on_auth = [&wrong](CefRefPtr<CefAuthCallback> callback) {
    // questions already holds the current ask when on_auth runs, so size 1 means the first ask.
    // The second ask is claimed by returning true but never answered, so its callback is dropped.
    if (wrong->questions.size() == 1) callback->Continue("ada", "guess");
    return true;
  };
  EXPECT_EQ(Fetch(*wrong, url), std::to_string(UR_SUCCESS) + " 0");
  EXPECT_EQ(wrong->questions, (std::vector<std::string>{question, question}));
  ASSERT_TRUE(wrong->response);
  EXPECT_EQ(wrong->response->GetStatus(), 401);
}

TEST_F(UrlRequestTest, ABodyShorterThanAnnouncedFails) {
  StartWithFixtureProxy();
  const std::string bytes = std::string(kFixture) + "/bytes/70000";
  CefRefPtr<RecordingClient> cut = new RecordingClient();
  // The length is announced as 70000 but the body falls short; the 200 response is still kept
  // alongside the failure.
  EXPECT_EQ(Fetch(*cut, bytes + "?short=1"),
            std::to_string(UR_FAILED) + " " + std::to_string(ERR_CONTENT_LENGTH_MISMATCH));
  ASSERT_TRUE(cut->response);
  EXPECT_EQ(cut->response->GetStatus(), 200);

  // Without a length, the body ends where the connection does.
  CefRefPtr<RecordingClient> open_ended = new RecordingClient();
  EXPECT_EQ(Fetch(*open_ended, bytes + "?length=none"), std::to_string(UR_SUCCESS) + " 0");
  EXPECT_TRUE(open_ended->body == PatternBytes(70000));
  // With no length, the final total is reported as -1.
  EXPECT_EQ(open_ended->last_progress, std::make_pair(int64_t{70000}, int64_t{-1}));
}

TEST_F(UrlRequestTest, AnyStatusIsAnAnswer) {
  StartWithFixtureProxy();
  CefRefPtr<RecordingClient> client = new RecordingClient();
  // A 404 is still a completed request; the status lives only in the response.
  EXPECT_EQ(Fetch(*client, std::string(kFixture) + "/status/404"),
            std::to_string(UR_SUCCESS) + " 0");
  ASSERT_TRUE(client->response);
  EXPECT_EQ(client->response->GetStatus(), 404);
  EXPECT_EQ(client->response->GetMimeType().ToString(), "text/plain");
  EXPECT_EQ(client->body, "scripted status");

  CefRefPtr<RecordingClient> head = new RecordingClient();
  CefRefPtr<CefURLRequest> request = Request(std::string(kFixture) + "/bytes/100", head, "HEAD");
  ASSERT_TRUE(request);
  ASSERT_TRUE(RunUntilComplete(*head));
  EXPECT_EQ(head->status, UR_SUCCESS);
  // A HEAD answer has no body, so no data call happens.
  EXPECT_EQ(head->data_calls, 0);
}

TEST_F(UrlRequestTest, ARefusedConnectionGivesNoResponse) {
  StartWithFixtureProxy();
  CefRefPtr<RecordingClient> client = new RecordingClient();
  // The loopback address bypasses the proxy, so the direct connection to port 1 is refused and no
  // response exists.
  EXPECT_EQ(Fetch(*client, "http://127.0.0.1:1/"),
            std::to_string(UR_FAILED) + " " + std::to_string(ERR_CONNECTION_REFUSED));
  EXPECT_FALSE(client->response);
  CefRefPtr<RecordingClient> scheme = new RecordingClient();
  EXPECT_EQ(Fetch(*scheme, "ftp://fixture.tavrin.test/"),
            std::to_string(UR_FAILED) + " " + std::to_string(ERR_UNKNOWN_URL_SCHEME));
}

TEST_F(UrlRequestTest, IsMadeOnlyOnTheUiThreadOfARunningRuntime) {
  CefRefPtr<RecordingClient> client = new RecordingClient();
  // Before the runtime starts, Create returns null.
  EXPECT_FALSE(Request(std::string(kFixture) + "/bytes/1", client));
  StartWithFixtureProxy();
  CefRefPtr<CefURLRequest> made_elsewhere;
  // Creating from another thread is refused, and so is creating from a null request.
  std::thread([&] { made_elsewhere = Request(std::string(kFixture) + "/bytes/1", client); }).join();
  EXPECT_FALSE(made_elsewhere);
  EXPECT_FALSE(CefURLRequest::Create(nullptr, client, nullptr));
}

TEST_F(UrlRequestTest, ShutdownLetsARunningRequestGoWithoutItsCompletion) {
  StartWithFixtureProxy();
  CefRefPtr<RecordingClient> client = new RecordingClient();
  // 100 pieces of 1000 bytes, 20 ms apart, keep the transfer running while shutdown happens.
  ASSERT_TRUE(Request(std::string(kFixture) + "/bytes/100000?chunk=1000&delay_ms=20", client));
  while (client->data_calls == 0) {
    if (cef_test::RunPendingTasks() == 0) Sleep(1);
  }
  CefShutdown();
  // Cleared so TearDown does not shut down a second time.
  started_ = false;
  EXPECT_EQ(client->completions, 0);
  // After shutdown only the test's own reference remains, so the runtime kept no reference to the
  // client.
  EXPECT_TRUE(client->HasOneRef()) << "the runtime let the client go";
}

}  // namespace
