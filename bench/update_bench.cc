// Measures the installer's download and verification as the browser runs
// them: a URL request through the proxy of Chromium's --proxy-server switch,
// over TLS to the update host, written piece by piece to the staging file,
// then hashed while locked and moved to its ".exe" name. The launch is
// replaced by taking the time. Then the verification alone, again, on the
// same file with the page cache warm.
//
//   update_bench --proxy-server=127.0.0.1:PORT URL SHA256 BYTES FOLDER
//
// TAVRIN_FIXTURE_CA names the authority to trust. Prints the seconds of the
// whole download and verification, of the verification alone, and the
// outcome.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fixtures/test_authority.h"
#include "include/cef_app.h"
#include "include/cef_urlrequest.h"
#include "services/installer_download_client.h"
#include "services/locked_installer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Takes the download's answer and ends the message loop.
class OutcomeCallback : public CefMessageRouterBrowserSide::Callback {
 public:
  void Success(const CefString& response) override {
    outcome = response.ToString();
    CefQuitMessageLoop();
  }
  void Failure(int error_code, const CefString& message) override {
    outcome = std::to_string(error_code) + " " + message.ToString();
    CefQuitMessageLoop();
  }
  std::string outcome;

 private:
  IMPLEMENT_REFCOUNTING(OutcomeCallback);
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 6 || !test_fixtures::TrustTestAuthority()) return 2;
  const std::string url = CefString(argv[2]).ToString();
  const std::string sha256 = CefString(argv[3]).ToString();
  const uint64_t bytes = std::wcstoull(argv[4], nullptr, 10);
  const std::filesystem::path folder = argv[5];
  if (!CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), CefSettings(), nullptr, nullptr)) {
    return 1;
  }
  CefRefPtr<OutcomeCallback> callback = new OutcomeCallback();
  Clock::time_point verified;
  const ShellOpener take_time = [&verified](const std::wstring&, const std::wstring&) {
    verified = Clock::now();
    return true;
  };
  const std::wstring target = (folder / L"TUPBE.exe").wstring();
  CefRefPtr<CefRequest> request = CefRequest::Create();
  request->SetURL(url);
  request->SetFlags(UR_FLAG_SKIP_CACHE);
  const Clock::time_point start = Clock::now();
  if (!CefURLRequest::Create(
          request,
          new InstallerDownloadClient(callback, sha256, bytes, (folder / L"TUPBE.tmp").wstring(),
                                      target, take_time, nullptr),
          nullptr)) {
    return 1;
  }
  CefRunMessageLoop();
  const double whole = std::chrono::duration<double>(verified - start).count();

  LockedInstaller installer(target);
  const Clock::time_point hash_start = Clock::now();
  const bool matches = installer.VerifySha256(sha256);
  const double hash = std::chrono::duration<double>(Clock::now() - hash_start).count();
  installer.Close();
  CefShutdown();
  std::printf("%.3f %.3f %s %s\n", whole, hash, callback->outcome.c_str(),
              matches ? "verified" : "mismatch");
  return 0;
}
