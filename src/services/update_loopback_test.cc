// The update check and the installer, in a whole browser process, against
// the loopback web fixture that serves the update host (and a mirror) by
// name through its proxy, over TLS with the run's test authority. The
// fixture serves the stand-in installer as /file/fake_installer.exe. This
// test's executable carries product version 2.4.6, the current version.

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "browser/handlers_test_peer.h"
#include "browser/test_browser_process.h"
#include "common/folders.h"
#include "common/random_id.h"
#include "common/scoped_handle.h"
#include "fixtures/https_fixture_client.h"
#include "include/cef_parser.h"
#include "include/test/cef_test_query.h"
#include "services/update_files.h"

namespace fs = std::filesystem;

namespace {

using test_fixtures::FilesFolder;
using test_fixtures::ReadBytes;
using test_fixtures::WriteBytes;

// Only https URLs on this host pass as the update host in these tests; the mirror serves the same
// files, but the tests expect anything that ends up there to be refused.
constexpr char kHost[] = "https://updates.tavrin.app";
constexpr char kMirror[] = "https://mirror.tavrin.example";
// This is the product version of the test executable, so a manifest offering exactly this version
// or a lower one must answer "available" false.
constexpr char kCurrentVersion[] = "2.4.6";

// The cast to unsigned char keeps toupper defined for bytes above 127. The tests use the result to
// show that a digest's case is kept as written.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}

// The manifest has no releaseName or channel, so the parser's defaults appear in answers. For
// example, ("2.5.0", url, d, 1234) gives
// {"version":"2.5.0","installerUrl":url,"sha256":d,"bytes":1234}.
std::string ManifestJson(const std::string& version, const std::string& url,
                         const std::string& sha256, uint64_t bytes) {
  return R"({"version":")" + version + R"(","installerUrl":")" + url + R"(","sha256":")" + sha256 +
         R"(","bytes":)" + std::to_string(bytes) + "}";
}

// |bytes_json| is pasted in raw, so a case can send a quoted string or a number past any cap,
// which a typed size could not express.
std::string InstallRequest(const std::string& version, const std::string& url,
                           const std::string& sha256, const std::string& bytes_json) {
  return R"({"action":"downloadAndInstallUpdate","version":")" + version + R"(","installerUrl":")" +
         url + R"(","sha256":")" + sha256 + R"(","bytes":)" + bytes_json + "}";
}

class UpdateTest : public testing::Test {
 protected:
  // This runs once for the whole suite, before any browser starts, so TLS to the loopback fixture
  // is accepted.
  static void SetUpTestSuite() { ASSERT_TRUE(test_fixtures::TrustTestAuthority()); }

  void SetUp() override {
    installer_ = ReadBytes(FilesFolder() / "fake_installer.exe");
    digest_ = ReadBytes(FilesFolder() / "fake_installer.exe.sha256");
    ASSERT_FALSE(installer_.empty());
    ASSERT_EQ(digest_.size(), 64u);
    installer_url_ = std::string(kHost) + "/file/fake_installer.exe";
    marker_ = test_fixtures::ScratchFolder() / ("started-" + RandomHexId() + ".txt");
    SetEnvironmentVariableW(L"TAVRIN_INSTALLER_MARKER", marker_.c_str());
    updates_ = GetUpdatesDir();
    ASSERT_FALSE(updates_.empty());
    std::error_code ignored;
    fs::remove_all(updates_, ignored);
  }

  // The browser is closed only if Start ran. The executable path override and the marker variable
  // are cleared so the next test starts from the real executable and no marker.
  void TearDown() override {
    if (started_) {
      EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
      process_.Shutdown();
    }
    cef_test::ClearPathOverride(PK_FILE_EXE);
    SetEnvironmentVariableW(L"TAVRIN_INSTALLER_MARKER", nullptr);
  }

  // The switches of the browser, with the manifest at |manifest_url| (none
  // when empty).
  static std::wstring Switches(const std::string& manifest_url) {
    // All host names go through the fixture's proxy, which is how the update host and the mirror
    // resolve to loopback. The wide string is built byte by byte, which is fine for these ASCII
    // switches.
    std::string switches = "--proxy-server=" + test_fixtures::Proxy();
    if (!manifest_url.empty()) switches += " --tavrin-update-manifest=" + manifest_url;
    return std::wstring(switches.begin(), switches.end());
  }

  // Starts the browser; the shell starts programs for real, and each start
  // is recorded.
  void Start(const std::string& manifest_url) {
    ASSERT_TRUE(process_.Start(Switches(manifest_url)));
    started_ = true;
    // A start is recorded before |before_launch_| decides, so a refused start still counts in
    // |launches_|. A real start happens only when the hook returns true.
    HandlersTestPeer::SetShellOpen(
        process_.handler(), [this](const std::wstring& file, const std::wstring& parameters) {
          launches_.emplace_back(file, parameters);
          return before_launch_(file) && ShellOpenNormal(file, parameters);
        });
  }

  // Later checks fetch the manifest at |url|.
  static void SetManifestUrl(const std::string& url) {
    // The whole command line is rebuilt each time, so a manifest switch from an earlier call does
    // not linger. An empty |url| leaves no manifest switch at all.
    cef_test::SetGlobalCommandLine(
        L"tavrin.exe --tavrin-test-instance "
        L"--tavrin-test-window-size=1000x700 " +
        Switches(url));
  }

  // Serves |manifest| and points the browser at it.
  void ServeManifest(const std::string& manifest) {
    // Each call serves its manifest under a fresh name, so earlier files are never rewritten under
    // a check that may still read them.
    const std::string name = "manifest-" + RandomHexId() + ".json";
    ASSERT_TRUE(WriteBytes(FilesFolder() / name, manifest));
    SetManifestUrl(std::string(kHost) + "/file/" + name);
  }

  // The query is only sent here. Its answer arrives later, while tasks are pumped by AnswerOf.
  cef_test::QueryId Send(const std::string& request) {
    CefRefPtr<CefBrowser> ui = process_.ui_browser();
    return cef_test::SendQuery(ui, ui->GetMainFrame(), request);
  }

  // The one answer to query |id| as "<code> <message>" or the success text,
  // once it has come.
  static std::string AnswerOf(cef_test::QueryId id) {
    // Tasks are pumped until an answer appears or 120 s pass, sleeping 1 ms only when nothing ran,
    // so the loop does not spin. RunTasks then drains what is left, so a late second answer would
    // also show. That makes "answers: 2" or "answers: 0" fail any comparison with an expected
    // answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (cef_test::GetAnswers(id).empty() && std::chrono::steady_clock::now() < deadline) {
      if (cef_test::RunPendingTasks() == 0) Sleep(1);
    }
    TestBrowserProcess::RunTasks();
    const std::vector<cef_test::QueryAnswer> answers = cef_test::GetAnswers(id);
    if (answers.size() != 1) return "answers: " + std::to_string(answers.size());
    if (answers[0].success) return answers[0].response.ToString();
    return std::to_string(answers[0].error_code) + " " + answers[0].error_message.ToString();
  }

  std::string Ask(const std::string& request) { return AnswerOf(Send(request)); }

  // "checkForUpdates" and the field |key| of its answer.
  std::string Check(const std::string& key = "status") {
    // The field is written back as JSON, so a string comes out quoted ("\"ok\"") and a boolean as
    // true or false. An error answer such as "400 ..." does not parse, so it yields the "not an
    // answer" text instead.
    const std::string text = Ask(R"({"action":"checkForUpdates"})");
    CefRefPtr<CefValue> answer = CefParseJSON(text, JSON_PARSER_RFC);
    if (!answer || answer->GetType() != VTYPE_DICTIONARY) return "not an answer: " + text;
    CefRefPtr<CefValue> field = answer->GetDictionary()->GetValue(key);
    if (!field || field->GetType() == VTYPE_INVALID) return "missing " + key;
    return CefWriteJSON(field, JSON_WRITER_DEFAULT).ToString();
  }

  // Offers the stand-in installer at |url|, checks, and asks to install it.
  std::string OfferAndInstall(const std::string& url, const std::string& sha256) {
    // 2.5.0 is newer than 2.4.6, and the size is that of the file actually served. The check must
    // succeed first so that an offer exists for the install request to match.
    ServeManifest(ManifestJson("2.5.0", url, sha256, installer_.size()));
    EXPECT_EQ(Check(), "\"ok\"");
    return Ask(InstallRequest("2.5.0", url, sha256, std::to_string(installer_.size())));
  }

  // The error_code overload makes a missing updates folder give an empty set rather than throw.
  std::set<std::string> UpdateFiles() const {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(updates_, error)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // The command line the stand-in installer recorded; empty when it did not
  // start within a minute. The marker can be there before it can be read:
  // the installer's rename still holds it open for a moment, and a read in
  // that moment finds nothing.
  std::string StartedInstaller() const {
    // The marker is polled every 10 ms. An empty read can mean either that it is not written yet
    // or that it is still held open, so both are simply retried.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string command_line = ReadBytes(marker_);
    while (command_line.empty() && std::chrono::steady_clock::now() < deadline) {
      Sleep(10);
      command_line = ReadBytes(marker_);
    }
    return command_line;
  }

  // These are exact answer texts; the key order matches what the tests expect from the browser.
  static constexpr char kStarted[] = R"({"ok":true,"status":"install-started"})";
  static constexpr char kInvalid[] = R"({"ok":false,"status":"validation-failed"})";

  TestBrowserProcess process_;
  bool started_ = false;
  std::string installer_;
  std::string digest_;
  std::string installer_url_;
  fs::path marker_;
  fs::path updates_;
  std::vector<std::pair<std::wstring, std::wstring>> launches_;  // file, parameters
  // By default every start is allowed. A test replaces this hook to act on the verified file at
  // the moment just before it is started.
  std::function<bool(const std::wstring&)> before_launch_ = [](const std::wstring&) {
    return true;
  };
};

TEST_F(UpdateTest, TheCheckAnswersWithTheManifestsOffer) {
  Start("");
  struct Case {
    std::string version;
    const char* available;
  };
  // Three cases: newer, equal and older. Only 2.5.0 compares greater than 2.4.6, so only it
  // answers "available" true.
  for (const Case& c :
       {Case{"2.5.0", "true"}, Case{kCurrentVersion, "false"}, Case{"2.4.5", "false"}}) {
    // An upper-case digest is taken and given back as written.
    ServeManifest(ManifestJson(c.version, installer_url_, Upper(digest_), installer_.size()));
    const std::string answer = Ask(R"({"action":"checkForUpdates"})");
    // The answer is compared as whole text with its keys in alphabetical order. The bytes field
    // reads "N.0" because UpdateCheckWithOffer stores it as a double. The channel and release name
    // are the parser's defaults.
    EXPECT_EQ(answer, std::string(R"({"available":)") + c.available + R"(,"bytes":)" +
                          std::to_string(installer_.size()) + R"(.0,"channel":"stable",)" +
                          R"("currentVersion":"2.4.6","installerUrl":")" + installer_url_ +
                          R"(","releaseName":"Tavrin )" + c.version + R"(","sha256":")" +
                          Upper(digest_) + R"(","status":"ok","version":")" + c.version + "\"}");
  }
}

TEST_F(UpdateTest, WhatTheNetworkGivesDecidesTheStatus) {
  Start("");
  const std::string valid = ManifestJson("2.5.0", installer_url_, digest_, installer_.size());
  // A valid manifest padded with blanks to |size| bytes.
  const auto padded = [&valid](size_t size) {
    std::string text = valid;
    text.resize(size, ' ');
    return text;
  };
  ASSERT_TRUE(WriteBytes(FilesFolder() / "m-65536.json", padded(65536)));
  ASSERT_TRUE(WriteBytes(FilesFolder() / "m-65537.json", padded(65537)));
  ASSERT_TRUE(WriteBytes(FilesFolder() / "m.json", valid));
  ASSERT_TRUE(WriteBytes(FilesFolder() / "page.html", "<html><body>Not here</body></html>"));
  struct Case {
    std::string url;
    const char* status;
  };
  const std::string host = kHost;
  // The query parameters tell the fixture how to answer. The page.html case gets a 200 from the
  // update host with a body that is not JSON, so it is the one case that yields "invalid-manifest"
  // rather than "network-error". A redirect within the host is accepted because the final URL is
  // still trusted; a redirect to the mirror or to plain http fails that test.
  const Case cases[] = {
      {host + "/file/m.json", "\"ok\""},
      {host + "/file/m-65536.json", "\"ok\""},
      {host + "/file/m-65537.json", "\"network-error\""},
      {host + "/file/m-65537.json?length=none", "\"network-error\""},
      {host + "/file/m.json?status=404", "\"network-error\""},
      {host + "/status/500", "\"network-error\""},
      // The server asks for credentials and gets none.
      {host + "/auth/ada/secret", "\"network-error\""},
      {host + "/file/page.html?type=text/html", "\"invalid-manifest\""},
      {host + "/file/m.json?short=10", "\"network-error\""},
      {host + "/redirect?to=/file/m.json", "\"ok\""},
      // A manifest that ends up anywhere but on the update host is not read.
      {host + "/redirect?to=" + kMirror + "/file/m.json", "\"network-error\""},
      {host + "/redirect?to=http://updates.tavrin.app/file/m.json", "\"network-error\""},
  };
  for (const Case& c : cases) {
    SetManifestUrl(c.url);
    EXPECT_EQ(Check(), c.status) << c.url;
    // Every manifest that reads "ok" here offers 2.5.0, so "ok" and "available" true go together.
    EXPECT_EQ(Check("available"), c.status == std::string("\"ok\"") ? "true" : "false") << c.url;
  }
}

TEST_F(UpdateTest, AManifestPastItsCapIsCutOffAtOnce) {
  Start("");
  // 64 << 20 is 67108864 bytes, served in 65536-byte chunks with a tag so the fixture records how
  // much it sent. Sending less than half shows that the transfer was cancelled once it passed the
  // cap, not drained to the end.
  const int64_t total = 64 << 20;
  SetManifestUrl(std::string(kHost) + "/bytes/" + std::to_string(total) +
                 "?chunk=65536&delay_ms=1&tag=oversized-manifest");
  EXPECT_EQ(Check(), "\"network-error\"");
  const std::optional<test_fixtures::Answer> answer =
      test_fixtures::FindAnswer("oversized-manifest");
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->complete);
  EXPECT_LT(answer->sent, total / 2);
}

TEST_F(UpdateTest, AManifestThatDripsIsGivenUpAtTheDeadline) {
  Start("");
  // 16 bytes every 4 s: the whole body would take more than four minutes.
  HandlersTestPeer::SetUpdateCheckDeadline(process_.handler(), 1000);
  SetManifestUrl(std::string(kHost) + "/bytes/1024?chunk=16&delay_ms=4000&tag=dripping-manifest");
  EXPECT_EQ(Check(), "\"network-error\"");
  const std::optional<test_fixtures::Answer> answer =
      test_fixtures::FindAnswer("dripping-manifest");
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->complete);
}

TEST_F(UpdateTest, OverlappingChecksEachGetTheirOwnAnswer) {
  Start("");
  ASSERT_TRUE(WriteBytes(FilesFolder() / "slow.json",
                         ManifestJson("2.5.0", installer_url_, digest_, installer_.size())));
  // The slow manifest trickles in 16 bytes every 20 ms. The URL is switched before the second
  // send, so each check must keep the URL it started with.
  SetManifestUrl(std::string(kHost) + "/file/slow.json?chunk=16&delay_ms=20");
  const cef_test::QueryId slow = Send(R"({"action":"checkForUpdates"})");
  SetManifestUrl(std::string(kHost) + "/status/404");
  const cef_test::QueryId failing = Send(R"({"action":"checkForUpdates"})");
  // The failing check is awaited first, while the slow one is still running. Each check has its
  // own client holding its own callback, so neither answer lands on the other query.
  const std::string failing_answer = AnswerOf(failing);
  EXPECT_NE(failing_answer.find(R"("status":"network-error")"), std::string::npos)
      << failing_answer;
  const std::string slow_answer = AnswerOf(slow);
  EXPECT_NE(slow_answer.find(R"("status":"ok")"), std::string::npos) << slow_answer;
}

TEST_F(UpdateTest, UnconfiguredVersionAndReleaseComeFromBesideTheExecutable) {
  // A copy of this executable, so its version resource comes along, in a
  // folder with no configuration.
  const fs::path dir = test_fixtures::ScratchFolder() / ("exe-" + RandomHexId());
  // The app/src folder is created now so the configuration file can be dropped in later without
  // restarting.
  fs::create_directories(dir / "app" / "src");
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  fs::copy_file(self, dir / "tavrin.exe");
  // The browser takes the copy as its own executable, so it reads its version resource and the
  // empty folder beside it. TearDown clears this override.
  cef_test::OverridePath(PK_FILE_EXE, (dir / "tavrin.exe").wstring());
  Start("");
  EXPECT_EQ(Ask(R"({"action":"checkForUpdates"})"),
            R"({"available":false,"currentVersion":"2.4.6","status":"not-configured"})");
  EXPECT_EQ(Ask(R"({"action":"getApplicationVersion"})"),
            R"({"channel":"stable","currentVersion":"2.4.6","releaseName":"Tavrin 2.4.6"})");

  // The file is written after start, and the next query already reflects it, so the configuration
  // is not fixed at start-up. Its manifest URL answers 404, so "network-error" rather than
  // "not-configured" shows that URL was used.
  ASSERT_TRUE(WriteBytes(dir / "app" / "src" / "update-config.json",
                         R"({"version":"2.4.6","releaseName":"Tavrin Kış","channel":"beta",)"
                         R"("manifestUrl":"https://updates.tavrin.app/status/404"})"));
  EXPECT_EQ(Ask(R"({"action":"getApplicationVersion"})"),
            R"({"channel":"beta","currentVersion":"2.4.6","releaseName":"Tavrin Kış"})");
  EXPECT_EQ(Check(), "\"network-error\"") << "the file's manifest URL is used";
}

TEST_F(UpdateTest, InstallsTheOfferedUpdateAndStartsItSilently) {
  Start("");
  // An upper-case digest is accepted for install as long as the request repeats it exactly as
  // offered.
  EXPECT_EQ(OfferAndInstall(installer_url_, Upper(digest_)), kStarted);
  const std::string command_line = StartedInstaller();
  ASSERT_EQ(launches_.size(), 1u);
  const fs::path target = launches_[0].first;
  EXPECT_EQ(launches_[0].second, L"/S /TAVRIN_RESTART");
  EXPECT_EQ(target.parent_path(), updates_);
  EXPECT_EQ(command_line,
            std::string("\"").append(target.string()).append("\" /S /TAVRIN_RESTART"));
  // Only the started installer is left, and it is the one served.
  EXPECT_EQ(UpdateFiles(), std::set<std::string>{target.filename().string()});
  EXPECT_TRUE(ReadBytes(target) == installer_);
  const std::string name = target.filename().string();
  // The test expects the "TUP" prefix on the started installer; the start-up cleanup test uses the
  // same prefix.
  EXPECT_TRUE(name.starts_with("TUP") && name.ends_with(".exe")) << name;
}

TEST_F(UpdateTest, RefusesWhatBreaksARuleOrWasNotOfferedWithoutMakingAFile) {
  Start("");
  const std::string size = std::to_string(installer_.size());
  // No check has run yet, so there is no offer to match and the request is refused.
  EXPECT_EQ(Ask(InstallRequest("2.5.0", installer_url_, digest_, size)),
            "400 The update request is invalid.")
      << "nothing was offered yet";
  ServeManifest(ManifestJson("2.5.0", installer_url_, digest_, installer_.size()));
  ASSERT_EQ(Check(), "\"ok\"");
  struct Case {
    std::string version;
    std::string url;
    std::string sha256;
    std::string bytes;
  };
  const std::string other_url = std::string(kHost) + "/file/other.exe";
  // In the first group: "2.5" is not a valid version form; the equal and older versions are not
  // newer; the mirror URL and the http URL fail the host check; a 63-digit digest is too short; 0
  // is below 1; 2147483649 is one past kMaxInstallerBytes; and a quoted size is not a number. The
  // second group passes every rule but differs from the offer. Digests are compared as written, so
  // upper case differs from the lower-case digest offered. 2147483648 is exactly the cap but not
  // the offered size.
  const Case cases[] = {
      // Outside the rules.
      {"2.5", installer_url_, digest_, size},
      {kCurrentVersion, installer_url_, digest_, size},
      {"2.4.5", installer_url_, digest_, size},
      {"2.5.0", std::string(kMirror) + "/file/fake_installer.exe", digest_, size},
      {"2.5.0", "http://updates.tavrin.app/file/fake_installer.exe", digest_, size},
      {"2.5.0", installer_url_, digest_.substr(1), size},
      {"2.5.0", installer_url_, digest_, "0"},
      {"2.5.0", installer_url_, digest_, "2147483649"},
      {"2.5.0", installer_url_, digest_, "\"" + size + "\""},
      // Within them, but not what the manifest offered.
      {"2.6.0", installer_url_, digest_, size},
      {"2.5.0", other_url, digest_, size},
      {"2.5.0", installer_url_, std::string(64, '0'), size},
      {"2.5.0", installer_url_, Upper(digest_), size},
      {"2.5.0", installer_url_, digest_, "2147483648"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(InstallRequest(c.version, c.url, c.sha256, c.bytes)),
              "400 The update request is invalid.")
        << c.version << " " << c.url << " " << c.sha256 << " " << c.bytes;
  }
  // Every refusal comes before any download, so no file is made and nothing starts.
  EXPECT_TRUE(UpdateFiles().empty());
  EXPECT_TRUE(launches_.empty());
}

TEST_F(UpdateTest, WhatDoesNotVerifyLeavesNothingBehind) {
  Start("");
  const std::string url = installer_url_;
  struct Case {
    std::string url;
    std::string sha256;
  };
  // Each case is offered by a valid manifest, so the check succeeds. What arrives then fails to
  // verify: extra, cut or short bytes; a digest of 64 'e' that is valid hex but does not match; a
  // 404; a request for credentials; or the right bytes reached through the mirror.
  const Case cases[] = {
      {url + "?extra=1", digest_},
      {url + "?cut=1", digest_},
      {url + "?short=1", digest_},
      {url, std::string(64, 'e')},
      {url + "?status=404", digest_},
      {std::string(kHost) + "/auth/ada/secret", digest_},
      // The right bytes, from elsewhere.
      {std::string(kHost) + "/redirect?to=" + kMirror + "/file/fake_installer.exe", digest_},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OfferAndInstall(c.url, c.sha256), kInvalid) << c.url << " " << c.sha256;
    // The failed staging file must be gone after each case, not just at the end.
    EXPECT_TRUE(UpdateFiles().empty()) << c.url;
  }
  EXPECT_TRUE(launches_.empty());
  EXPECT_FALSE(fs::exists(marker_));
}

TEST_F(UpdateTest, AnInstallerPastItsSizeIsCutOffAtOnce) {
  Start("");
  // 64 MiB is appended after the real installer. The offered size is known, so the transfer is
  // cancelled once it passes that size, and the fixture shows less than half was sent.
  const int64_t extra = 64 << 20;
  EXPECT_EQ(OfferAndInstall(installer_url_ + "?extra=" + std::to_string(extra) +
                                "&chunk=65536&delay_ms=1&tag=oversized-installer",
                            digest_),
            kInvalid);
  const std::optional<test_fixtures::Answer> answer =
      test_fixtures::FindAnswer("oversized-installer");
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->complete);
  EXPECT_LT(answer->sent, extra / 2);
  EXPECT_TRUE(UpdateFiles().empty());
}

TEST_F(UpdateTest, OneInstallationAtATime) {
  Start("");
  ServeManifest(ManifestJson("2.5.0", installer_url_, digest_, installer_.size()));
  ASSERT_EQ(Check(), "\"ok\"");
  const std::string request =
      InstallRequest("2.5.0", installer_url_, digest_, std::to_string(installer_.size()));
  // The first cannot end before the UI thread runs again.
  const cef_test::QueryId first = Send(request);
  EXPECT_EQ(Ask(request), "409 An update is already being installed.");
  EXPECT_EQ(AnswerOf(first), kStarted);
  EXPECT_FALSE(StartedInstaller().empty());
  // Once it has answered, the next may run.
  fs::remove(marker_);
  EXPECT_EQ(Ask(request), kStarted);
  EXPECT_FALSE(StartedInstaller().empty());
  EXPECT_EQ(launches_.size(), 2u);
}

TEST_F(UpdateTest, AFileInTheWayOfTheInstallerIsReplaced) {
  Start("");
  ServeManifest(ManifestJson("2.5.0", installer_url_, digest_, installer_.size()));
  ASSERT_EQ(Check(), "\"ok\"");
  const cef_test::QueryId install =
      Send(InstallRequest("2.5.0", installer_url_, digest_, std::to_string(installer_.size())));
  // While the download runs (it cannot end before the UI thread runs
  // again), a file takes the installer's name.
  const std::set<std::string> staged = UpdateFiles();
  ASSERT_EQ(staged.size(), 1u);
  const fs::path staging = updates_ / *staged.begin();
  ASSERT_TRUE(IsStaleUpdateFile(staging)) << staging;
  fs::path target = staging;
  // The final name is the staging name with ".exe". Writing a file there forces the finished
  // download to replace it.
  target.replace_extension(".exe");
  ASSERT_TRUE(WriteBytes(target, "in the way"));
  EXPECT_EQ(AnswerOf(install), kStarted);
  EXPECT_TRUE(ReadBytes(target) == installer_);
  EXPECT_EQ(UpdateFiles(), std::set<std::string>{target.filename().string()});
}

TEST_F(UpdateTest, NothingCanSwapTheVerifiedInstallerBeforeItStarts) {
  Start("");
  std::vector<std::string> changed;
  // The hook runs just before the real start, after verification. It tries a write open, a rename
  // and a delete; the test expects all three to fail, so the started file is the one that was
  // checked.
  before_launch_ = [&changed](const std::wstring& file) {
    ScopedHandle writer(CreateFileW(file.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (writer.IsValid()) changed.push_back("opened for writing");
    // The test's own handle is closed before the rename so it cannot be what blocks that rename.
    writer.Close();
    if (MoveFileExW(file.c_str(), (file + L".moved").c_str(), 0)) changed.push_back("renamed");
    if (DeleteFileW(file.c_str())) changed.push_back("deleted");
    return true;
  };
  EXPECT_EQ(OfferAndInstall(installer_url_, digest_), kStarted);
  EXPECT_EQ(changed, std::vector<std::string>{});
  EXPECT_FALSE(StartedInstaller().empty());
}

TEST_F(UpdateTest, StartUpRemovesWhatEarlierRunsLeftAnHourAgo) {
  // The files are made before Start because the cleanup happens at start-up. Only the two-hour-old
  // file with the "TUP" prefix is expected to go. The recent one stays, and so does the old file
  // whose name is not an update file's.
  fs::create_directories(updates_);
  WriteBytes(updates_ / "TUPA1.tmp", "old");
  WriteBytes(updates_ / "TUPA2.exe", "recent");
  WriteBytes(updates_ / "notes.txt", "old");
  const auto two_hours_ago = fs::file_time_type::clock::now() - std::chrono::hours(2);
  fs::last_write_time(updates_ / "TUPA1.tmp", two_hours_ago);
  fs::last_write_time(updates_ / "notes.txt", two_hours_ago);
  Start("");
  EXPECT_EQ(UpdateFiles(), (std::set<std::string>{"TUPA2.exe", "notes.txt"}));
}

}  // namespace
