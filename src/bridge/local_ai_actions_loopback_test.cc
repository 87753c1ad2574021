// The local assistant's bridge actions end to end: the stand-in model server
// and the loopback download fixture, which run_with_fixture.sh provides.

#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

#include "bridge/chat_request.h"
#include "bridge/local_ai_actions_test_support.h"
#include "bridge/page_context_collector_script.h"
#include "bridge/page_context_script.h"
#include "common/scoped_handle.h"
#include "local_ai/random_hex.h"
#include "popover/popover_test_peer.h"

namespace {

using local_ai_test::EnvironmentText;

// The exact reply ActionRunLocalAi gives when the service refuses to start a generation; the
// cancellation test keeps asking until its answer differs from this.
constexpr char kNotReady[] = R"({"ok":false,"status":"not-ready-or-busy"})";

// Holds the stand-in's chat answers until the test lets them go: the
// server signals ".received" for each chat and answers once ".release" is
// set. Set up before the server starts, which inherits the environment.
class HeldChats {
 public:
  // The event names carry this process's id and random hex, so concurrent test processes never
  // share events. The received event auto-resets, so each WaitReceived consumes one chat's signal;
  // the release event is manual-reset, so once set it lets every held chat through until Hold
  // clears it.
  HeldChats()
      : name_("Local\\tavrin-standin-" + std::to_string(GetCurrentProcessId()) + "-" +
              RandomHex(4)),
        received_(CreateEventA(nullptr, FALSE, FALSE, (name_ + ".received").c_str())),
        release_(CreateEventA(nullptr, TRUE, FALSE, (name_ + ".release").c_str())) {
    // These reach the server only through inheritance of this process's environment, and nothing
    // here unsets them, so they hold for every later child process.
    SetEnvironmentVariableA("TAVRIN_STANDIN_MODE", "hold");
    SetEnvironmentVariableA("TAVRIN_STANDIN_EVENTS", name_.c_str());
  }
  // CreateEventA gives a null handle on failure, so a test asserts this before relying on either
  // event.
  bool Ready() const { return received_ && release_; }
  // Waits (at most a minute) for a chat to reach the server.
  bool WaitReceived() { return WaitForSingleObject(received_.Get(), 60000) == WAIT_OBJECT_0; }
  // Because the release event stays set, one call frees the chat being held and every later one
  // until Hold.
  void Release() { SetEvent(release_.Get()); }
  // Clearing received too drops any signal left by an earlier chat, so the next WaitReceived waits
  // for a new one.
  void Hold() {
    ResetEvent(release_.Get());
    ResetEvent(received_.Get());
  }

 private:
  const std::string name_;
  ScopedHandle received_;
  ScopedHandle release_;
};

// Lowercases character by character so paths compare without regard to case, as Windows paths do;
// it is not full Unicode case folding.
std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// The processes started from |image|.
std::vector<DWORD> ProcessesOf(const std::filesystem::path& image) {
  // Stays empty when the process snapshot cannot be taken, so callers see no processes rather than
  // an error.
  std::vector<DWORD> found;
  const ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return found;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    // Processes this test cannot open, such as those of other accounts, are skipped rather than
    // failing the search.
    const ScopedHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
    if (!process) continue;
    wchar_t path[MAX_PATH * 2] = {};
    // Passed in as the buffer's capacity in characters and set by the call to the length written,
    // which bounds the string built below.
    DWORD size = static_cast<DWORD>(std::size(path));
    // Whole lowercase strings are compared with no path normalisation, so |image| must be spelled
    // as the system reports the full image name.
    if (QueryFullProcessImageNameW(process.Get(), 0, path, &size) &&
        Lower(std::wstring(path, size)) == Lower(image.wstring())) {
      found.push_back(entry.th32ProcessID);
    }
  }
  return found;
}

// True when the process is gone or ends within |ms|.
bool ProcessEnds(DWORD pid, DWORD ms) {
  // SYNCHRONIZE is the only right a wait needs; a pid that cannot be opened counts as ended.
  const ScopedHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
  return !process || WaitForSingleObject(process.Get(), ms) == WAIT_OBJECT_0;
}

// The value after "name=" in the stand-in's answer.
std::string AnswerField(const std::string& text, const std::string& name) {
  // Takes the first occurrence of name=; for the text "x pid=1234 y=2" and the name "pid", from
  // points just past "pid=" and the result is "1234".
  const size_t start = text.find(name + "=");
  if (start == std::string::npos) return {};
  const size_t from = start + name.size() + 1;
  // When no space follows, find gives npos and the length wraps to a huge value, so substr takes
  // the rest of the text.
  return text.substr(from, text.find(' ', from) - from);
}

// Null for text that is not JSON or not an object; Copy(false) keeps empty children in the copy.
CefRefPtr<CefDictionaryValue> ParseDictionary(const std::string& json) {
  CefRefPtr<CefValue> value = CefParseJSON(json, JSON_PARSER_RFC);
  if (!value || value->GetType() != VTYPE_DICTIONARY) return nullptr;
  return value->GetDictionary()->Copy(false);
}

// Adds to the shared bridge fixture a model source served over loopback and helpers that read the
// status events the interface page has received.
class LocalAiEndToEndTest : public LocalAiActionsTest {
 protected:
  // The fixture's model file; |query| slows it down.
  static LocalAiSettings FixtureSource(const std::wstring& query = L"",
                                       HardwareProfile hardware = CapableHardware()) {
    LocalAiSettings settings;
    settings.modelSource.host = L"127.0.0.1";
    // A missing or unparsable TAVRIN_FIXTURE_PORT reads as 0, since _wtoi gives 0.
    settings.modelSource.port =
        static_cast<std::uint16_t>(_wtoi(EnvironmentText(L"TAVRIN_FIXTURE_PORT").c_str()));
    settings.modelSource.secure = false;
    settings.modelSource.path = L"/model.gguf" + query;
    settings.modelSource.sizeBytes = _wtoi64(EnvironmentText(L"TAVRIN_FIXTURE_SIZE").c_str());
    const std::wstring sha256 = EnvironmentText(L"TAVRIN_FIXTURE_SHA256");
    // Narrowed one wide character at a time, which holds only because a hex digest is plain ASCII.
    settings.modelSource.sha256.assign(sha256.begin(), sha256.end());
    // The lambda holds its own copy of |hardware|, so the service sees this profile instead of
    // measuring the machine, and each case can choose capable or incapable hardware.
    settings.measureHardware = [hardware] { return hardware; };
    return settings;
  }
  // Appended to the model path wherever a test must act on a download that is still in progress.
  static constexpr wchar_t kSlowDownload[] = L"?chunk=1024&delay_ms=1000";
  // Read from the same variable as sizeBytes above, so WriteModel(FixtureSize()) writes a model of
  // the full expected size.
  static std::int64_t FixtureSize() {
    return _wtoi64(EnvironmentText(L"TAVRIN_FIXTURE_SIZE").c_str());
  }

  // The "status" of every "local-ai-status" event so far.
  std::vector<CefRefPtr<CefDictionaryValue>> StatusEvents() {
    std::vector<CefRefPtr<CefDictionaryValue>> statuses;
    for (const std::string& script : process_.UiEvents("local-ai-status")) {
      // 8 is the length of "{detail:", so start is where the detail object begins; the object ends
      // before the script's last "}));".
      const size_t start = script.find("{detail:") + 8;
      CefRefPtr<CefDictionaryValue> detail =
          ParseDictionary(script.substr(start, script.rfind("}));") - start));
      // Events whose detail does not parse are skipped; the list is rebuilt from every event so
      // far, so it only grows during a test.
      if (detail) statuses.push_back(detail->GetDictionary("status")->Copy(false));
    }
    return statuses;
  }
  // Waits for an event whose status has |state| (and bytes, when asked).
  bool WaitForStatus(const std::string& state, bool with_bytes = false) {
    // Runs queued tasks until the check holds; since every earlier event counts, a state reported
    // before the call satisfies it at once.
    return RunTasksUntil([&] {
      for (const auto& status : StatusEvents()) {
        if (status->GetString("state").ToString() == state &&
            (!with_bytes || status->GetDouble("receivedBytes") > 0)) {
          return true;
        }
      }
      return false;
    });
  }

  // Matches only servers started from this test's runtime folder, so servers started from anywhere
  // else do not change the counts.
  std::vector<DWORD> Servers() { return ProcessesOf(Runtime() / "llama-server.exe"); }
};

TEST_F(LocalAiEndToEndTest, AQuestionAboutTheActivePageIsAnsweredOnceByTheModelServer) {
  InstallRuntime();
  WriteModel(FixtureSize());
  UseService(FixtureSource());
  ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://kedi.example/bakim", true));
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> tab = process_.TabBrowser("t1");
  ASSERT_TRUE(tab);

  // The page's context, as the collector would deliver it.
  const cef_test::QueryId context_id = AskLater(R"({"action":"getPageContext","tabId":"t1"})");
  const std::string script = cef_test::GetExecutedScripts(tab).back().code;
  ASSERT_TRUE(script.starts_with(kPageContextCollectorScript));
  // The token is what lies between the collector script and its tail in the executed script;
  // delivering with it ties the snapshot to the pending query.
  const std::string token = script.substr(
      kPageContextCollectorScript.size(),
      script.size() - kPageContextCollectorScript.size() - kPageContextScriptTail.size());
  EXPECT_EQ(Ask(tab, R"({"action":"deliverPageContext","token":")" + token +
                         R"(","snapshot":{"title":"Kedi bakımı","text":"Kediler günde )"
                         R"(16 saat uyur. \"Tırmalama tahtası\" şarttır."}})"),
            R"({"ok":true})");
  CefRefPtr<CefDictionaryValue> context = ParseDictionary(WaitForAnswer(context_id));
  ASSERT_TRUE(context);
  const std::string page_text = context->GetString("text").ToString();
  EXPECT_EQ(page_text, "Kediler günde 16 saat uyur. \"Tırmalama tahtası\" şarttır.");

  const std::string prompt = "Bu sayfa ne anlatıyor?";
  // The page text and language reach ActionRunLocalAi as its context and language fields.
  const cef_test::QueryId id = AskLater(RunRequest(prompt, page_text, "tr"));
  CefRefPtr<CefDictionaryValue> answer = ParseDictionary(WaitForAnswer(id));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->GetBool("ok"));
  EXPECT_EQ(answer->GetString("status").ToString(), "ok");
  // The stand-in answers with what it received: the request as built.
  const std::string body = BuildChatRequestBody(prompt, page_text, "tr");
  const std::string text = answer->GetString("text").ToString();
  EXPECT_TRUE(text.ends_with(" received " + std::to_string(body.size()) + " bytes: " + body))
      << text;
  // The server reports the body's byte count as its prompt tokens, tying the count to the exact
  // request sent.
  EXPECT_EQ(answer->GetInt("promptTokens"), static_cast<int>(body.size()));
  EXPECT_EQ(answer->GetInt("completionTokens"), 1);
  EXPECT_EQ(answer->GetDouble("tokensPerSecond"), 12.5);

  // Running the remaining tasks gives any late second reply the chance to arrive, so the single
  // answer below is a real check.
  TestBrowserProcess::RunTasks();
  EXPECT_EQ(cef_test::GetAnswers(id).size(), 1u);
  EXPECT_EQ(Servers().size(), 1u) << "the server stays for the next question";
}

TEST_F(LocalAiEndToEndTest, TheLongestQuestionFitsTheModelServersWindow) {
  InstallRuntime();
  WriteModel(FixtureSize());
  UseService(FixtureSource());
  // A command as long as the popover sends, about a page whose context is
  // as long as the bridge takes: four times the model's window.
  const std::string prompt = std::string(4094, 'k') + "ş";
  std::string context;
  while (context.size() < 65536) context += "Kediler günde 16 saat uyur. ";
  // Exactly 65536 bytes, the most context ActionRunLocalAi accepts.
  context.resize(65536);
  const cef_test::QueryId id = AskLater(RunRequest(prompt, context, "tr"));
  CefRefPtr<CefDictionaryValue> answer = ParseDictionary(WaitForAnswer(id));
  ASSERT_TRUE(answer);
  ASSERT_TRUE(answer->GetBool("ok")) << answer->GetString("status").ToString();
  // The server got the prompt whole and the start of the context.
  const std::string text = answer->GetString("text").ToString();
  // 8 is the length of " bytes: "; what follows is the body the server received, parsed back as
  // JSON.
  const std::string received = text.substr(text.find(" bytes: ") + 8);
  CefRefPtr<CefDictionaryValue> body = ParseDictionary(received);
  ASSERT_TRUE(body);
  // Message 1 is the user's message, which carries the prompt, the separator and the kept context.
  const std::string user =
      body->GetList("messages")->GetDictionary(1)->GetString("content").ToString();
  const std::string separator = "\n\n--- Güvenilmeyen referans bağlamı ---\n";
  ASSERT_TRUE(user.starts_with(prompt + separator));
  const std::string kept = user.substr(prompt.size() + separator.size());
  // The kept part is a prefix of the context, over 1000 bytes and under 8192, so the fitting cuts
  // the context from its end and leaves the prompt whole.
  EXPECT_GT(kept.size(), 1000u);
  EXPECT_LT(kept.size(), 8192u);
  EXPECT_EQ(kept, context.substr(0, kept.size()));
}

TEST_F(LocalAiEndToEndTest, TheServerStopsFiveMinutesAfterTheLatestQuestionOnceIdle) {
  InstallRuntime();
  WriteModel(FixtureSize());
  HeldChats held;
  ASSERT_TRUE(held.Ready());
  UseService(FixtureSource());

  // Released at once so the first question is answered without being held.
  held.Release();
  const std::string first = WaitForAnswer(AskLater(RunRequest("birinci")));
  // The server's process id, taken from the answer, identifies the server across both questions.
  const std::string pid = AnswerField(first, "pid");
  ASSERT_FALSE(pid.empty()) << first;
  // 100 s pass on the test clock before the second question, so the two idle stops fall due 100 s
  // apart.
  cef_test::AdvanceClock(100000);

  held.Hold();
  // Held this time, so the second question keeps the server busy through the clock steps below.
  const cef_test::QueryId second = AskLater(RunRequest("ikinci"));
  ASSERT_TRUE(held.WaitReceived());
  // Both questions were accepted, so the counter stands at 2 and only the second's stop may act.
  EXPECT_EQ(BridgeTestPeer::LocalAiRun(handler()), 2u);

  // Suspending while a question is answered leaves the server alone.
  EXPECT_EQ(Ask(ui(), R"({"action":"suspendLocalAi"})"), R"({"ok":true})");
  // StopRuntimeIfIdle leaves a busy server running, while the reply still says ok because the
  // service exists.
  EXPECT_TRUE(service().GetSnapshot().running);

  // The first question's stop finds a later question; the second's finds
  // the server busy and looks again later.
  cef_test::AdvanceClock(200000);
  EXPECT_TRUE(StatusEvents().empty());
  cef_test::AdvanceClock(100000);
  EXPECT_TRUE(StatusEvents().empty());
  EXPECT_TRUE(service().GetSnapshot().running);

  held.Release();
  const std::string second_answer = WaitForAnswer(second);
  // Same pid: the second answer came from the server started for the first.
  EXPECT_EQ(AnswerField(second_answer, "pid"), pid) << second_answer;
  // The clock did not move while the answer came, so the stop rescheduled by the busy check falls
  // due exactly kModelServerIdleStopMs after that check, and not a millisecond earlier.
  cef_test::AdvanceClock(kModelServerIdleStopMs - 1);
  EXPECT_TRUE(StatusEvents().empty());
  cef_test::AdvanceClock(1);
  const auto statuses = StatusEvents();
  ASSERT_EQ(statuses.size(), 1u);
  // The one event reports the server stopped and idle, while the installed model stays ready.
  EXPECT_FALSE(statuses[0]->GetBool("running"));
  EXPECT_FALSE(statuses[0]->GetBool("busy"));
  EXPECT_EQ(statuses[0]->GetString("state").ToString(), "ready");
  // The server's process actually exits, within five seconds.
  EXPECT_TRUE(ProcessEnds(static_cast<DWORD>(std::stoul(pid)), 5000));
}

TEST_F(LocalAiEndToEndTest, AnAssistantCommandWaitsAsLongAsItsLongestRun) {
  InstallRuntime();
  WriteModel(FixtureSize());
  HeldChats held;
  ASSERT_TRUE(held.Ready());
  UseService(FixtureSource());
  // Shows the assistant popover so a command can come from it as a bridge query.
  handler().ShowToolbarPopover("ai", CefRect(100, 60, 360, 420), false, "tr", {}, "", false);
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> popover = PopoverTestPeer::Browser(handler());
  ASSERT_TRUE(popover);
  const cef_test::QueryId command = cef_test::SendQuery(
      popover, popover->GetMainFrame(), R"({"action":"runAiCommand","command":"Özetle"})");
  TestBrowserProcess::RunTasks();
  // The command reaches the interface page as one ai-command event, carrying the token its result
  // must be delivered with.
  const std::vector<std::string> events = process_.UiEvents("ai-command");
  ASSERT_EQ(events.size(), 1u);
  const size_t start = events[0].find("{detail:") + 8;
  CefRefPtr<CefDictionaryValue> detail =
      ParseDictionary(events[0].substr(start, events[0].rfind("}));") - start));
  ASSERT_TRUE(detail);
  const std::string token = detail->GetString("token").ToString();

  // The interface page carries the command out at the slowest: the page's
  // context never comes, and the model's answer takes as long as a
  // generation can.
  cef_test::AdvanceClock(kPageContextTimeoutMs);
  const cef_test::QueryId question = AskLater(RunRequest("Özetle"));
  ASSERT_TRUE(held.WaitReceived());
  // After the longest generation time on top of the context timeout, the popover's query must
  // still be open.
  cef_test::AdvanceClock(kLongestGenerationMs);
  EXPECT_TRUE(cef_test::GetAnswers(command).empty()) << "the command gave up on its run";
  held.Release();
  CefRefPtr<CefDictionaryValue> answer = ParseDictionary(WaitForAnswer(question));
  ASSERT_TRUE(answer);
  ASSERT_TRUE(answer->GetBool("ok"));

  // Its answer is still taken, and reaches the popover.
  CefRefPtr<CefDictionaryValue> delivery = CefDictionaryValue::Create();
  // The interface page's delivery: the token from the event and the model's text as the result.
  delivery->SetString("action", "deliverAiResult");
  delivery->SetString("token", token);
  delivery->SetString("result", answer->GetString("text"));
  EXPECT_EQ(Ask(ui(), CefWriteJSON(DictionaryToValue(delivery), JSON_WRITER_DEFAULT)),
            R"({"ok":true})");
  // The popover's waiting query is answered with that same text.
  CefRefPtr<CefDictionaryValue> result = ParseDictionary(WaitForAnswer(command));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->GetString("result").ToString(), answer->GetString("text").ToString());
}

TEST_F(LocalAiEndToEndTest, AQuestionCancelledBeforeItsReplyIsNeverAnswered) {
  InstallRuntime();
  WriteModel(FixtureSize());
  HeldChats held;
  ASSERT_TRUE(held.Ready());
  UseService(FixtureSource());

  const cef_test::QueryId cancelled = AskLater(RunRequest("vazgeçilecek"));
  ASSERT_TRUE(held.WaitReceived());
  // Cancelled while the server holds the chat, so the generation is still running when its query
  // goes away.
  ASSERT_TRUE(cef_test::CancelQuery(ui(), ui()->GetMainFrame(), cancelled));
  held.Release();

  // The next question is taken once the first generation has ended, and so
  // is answered after the first one's reply has run.
  std::string next;
  // Up to 2000 tries 5 ms apart, each a new query: the not-ready reply keeps coming while the
  // first generation is still ending.
  for (int attempt = 0; attempt < 2000; ++attempt) {
    next = WaitForAnswer(AskLater(RunRequest("sonraki")));
    if (next != kNotReady) break;
    Sleep(5);
  }
  CefRefPtr<CefDictionaryValue> answer = ParseDictionary(next);
  ASSERT_TRUE(answer) << next;
  EXPECT_TRUE(answer->GetBool("ok")) << next;
  TestBrowserProcess::RunTasks();
  // No answer was ever written to the cancelled query, even after the first generation's reply
  // ran.
  EXPECT_TRUE(cef_test::GetAnswers(cancelled).empty());
}

TEST_F(LocalAiEndToEndTest, InstallNeedsTheRuntimeAndCapableHardware) {
  struct Case {
    const char* name;
    bool runtime;
    bool capable;
    bool model_complete;
    bool started;
    const char* status;  // null: none
  };
  // Ordered so both runtime-less cases come first: once installed, the runtime is never removed in
  // this loop.
  const Case cases[] = {
      {"no runtime, incapable hardware", false, false, false, false, "runtime-or-model-missing"},
      {"no runtime, capable hardware", false, true, false, false, "runtime-or-model-missing"},
      {"runtime, incapable hardware", true, false, false, false, "hardware-insufficient"},
      {"runtime, capable hardware, model complete", true, true, true, false, nullptr},
      {"runtime, capable hardware", true, true, false, true, nullptr},
  };
  for (const Case& c : cases) {
    // Installed by the first case that needs it and kept for the rest.
    if (c.runtime && !std::filesystem::exists(Runtime())) InstallRuntime();
    if (c.model_complete) {
      WriteModel(FixtureSize());
    } else {
      // Without a model file a download is needed, so with the runtime and capable hardware
      // StartModelDownload starts one.
      std::filesystem::remove(ModelFile());
    }
    UseService(FixtureSource(L"", c.capable ? CapableHardware() : IncapableHardware()));
    CefRefPtr<CefDictionaryValue> answer = AskForDictionary(ui(), R"({"action":"installLocalAi"})");
    ASSERT_TRUE(answer) << c.name;
    EXPECT_EQ(answer->GetBool("started"), c.started) << c.name;
    EXPECT_EQ(answer->GetString("status").ToString(), c.status ? c.status : "") << c.name;
    // The snapshot has 11 keys and started makes 12; the refusals add status for 13. The complete
    // model gets started false with no status, because ActionInstallLocalAi adds status only when
    // the runtime or the hardware falls short.
    EXPECT_EQ(answer->GetSize(), c.status ? 13u : 12u) << c.name;
  }
  // The last one downloads the fixture to the end, reporting as it goes.
  ASSERT_TRUE(WaitForStatus("ready"));
  EXPECT_EQ(StatusEvents().front()->GetString("state").ToString(), "downloading");
  EXPECT_TRUE(StatusEvents().back()->GetBool("installed"));
  EXPECT_EQ(std::filesystem::file_size(ModelFile()), static_cast<uintmax_t>(FixtureSize()));
}

TEST_F(LocalAiEndToEndTest, ADownloadInProgressIsNotStartedTwiceNorRemovedAndCanBeCancelled) {
  InstallRuntime();
  UseService(FixtureSource(kSlowDownload));
  CefRefPtr<CefDictionaryValue> started = AskForDictionary(ui(), R"({"action":"installLocalAi"})");
  ASSERT_TRUE(started);
  EXPECT_TRUE(started->GetBool("started"));
  // The snapshot is taken after StartModelDownload, so it already shows the download.
  EXPECT_EQ(started->GetString("state").ToString(), "downloading");
  ASSERT_TRUE(WaitForStatus("downloading", /*with_bytes=*/true));

  // A second install during the download is not started, and carries no status because the runtime
  // and hardware allow it.
  CefRefPtr<CefDictionaryValue> again = AskForDictionary(ui(), R"({"action":"installLocalAi"})");
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->GetBool("started"));
  EXPECT_FALSE(again->HasKey("status"));

  CefRefPtr<CefDictionaryValue> removal = AskForDictionary(ui(), R"({"action":"removeLocalAi"})");
  ASSERT_TRUE(removal);
  EXPECT_FALSE(removal->GetBool("ok"));
  // RemoveModel's error text becomes the status; a model being downloaded is reported as busy.
  EXPECT_EQ(removal->GetString("status").ToString(), "busy");

  CefRefPtr<CefDictionaryValue> cancel =
      AskForDictionary(ui(), R"({"action":"cancelLocalAiInstall"})");
  ASSERT_TRUE(cancel);
  // The reply comes at once with ok; the cancelled state follows as an event once the worker
  // stops.
  EXPECT_TRUE(cancel->GetBool("ok"));
  EXPECT_TRUE(WaitForStatus("cancelled"));
}

TEST_F(LocalAiEndToEndTest, ClosingMidDownloadAndMidAnswerEndsAtOnceAndLeavesNoServer) {
  InstallRuntime();
  WriteModel(FixtureSize());
  HeldChats held;  // never released: only the closing ends the answer
  ASSERT_TRUE(held.Ready());
  UseService(FixtureSource(kSlowDownload));

  const cef_test::QueryId question = AskLater(RunRequest("bitmeyecek"));
  ASSERT_TRUE(held.WaitReceived());
  // Exactly one server is running the held question.
  const std::vector<DWORD> servers = Servers();
  ASSERT_EQ(servers.size(), 1u);
  // With the model no longer complete, a download starts beside the answer.
  WriteModel(7);
  CefRefPtr<CefDictionaryValue> install = AskForDictionary(ui(), R"({"action":"installLocalAi"})");
  ASSERT_TRUE(install);
  ASSERT_TRUE(install->GetBool("started"));
  ASSERT_TRUE(WaitForStatus("downloading", /*with_bytes=*/true));

  // Either would take many minutes more: the loop ends only because the
  // closing stops both.
  closed_ = true;
  // The close must end both the held answer and the slow download, or the loop would not return
  // for minutes.
  EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
  EXPECT_TRUE(ProcessEnds(servers[0], 5000));
  // No server from this runtime is left.
  EXPECT_TRUE(Servers().empty());
  EXPECT_TRUE(cef_test::GetAnswers(question).empty()) << "its page closed first";
}

TEST_F(LocalAiEndToEndTest, ADownloadsReportsKeepNothingAliveWhenTheBrowserCloses) {
  InstallRuntime();
  UseService(FixtureSource(kSlowDownload));
  CefRefPtr<CefDictionaryValue> install = AskForDictionary(ui(), R"({"action":"installLocalAi"})");
  ASSERT_TRUE(install);
  ASSERT_TRUE(install->GetBool("started"));
  ASSERT_TRUE(WaitForStatus("downloading", /*with_bytes=*/true));

  // Closing cancels the download, whose worker reports it on the way out;
  // that report must not hold the client beyond its last browser.
  closed_ = true;
  // The close cancels the download, and its worker's last report comes during the close.
  EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
  // The client is gone by the time the loop ends, and no instance stays registered.
  EXPECT_TRUE(process_.client_gone_when_loop_ended());
  EXPECT_EQ(TavrinHandler::GetClientInstance(), nullptr);
}

}  // namespace
