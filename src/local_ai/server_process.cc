/*
 * Launches the model server as a hidden, suspended child with all three standard streams on NUL.
 * Inheritance is restricted to that one handle through an attribute list. The child is put into a
 * job that kills it when the job handle closes, an optional probe gets to inspect it, and only
 * then is it resumed. On success the process and job handles go to the caller's ServerProcess, and
 * on failure the caller gets a system error code.
 */
#include "local_ai/server_process.h"

#include <utility>
#include <vector>

namespace {

ScopedHandle OpenInheritableNul() {
  // The handle must be inheritable both to serve as the child's standard handles and to appear in
  // the inherit list.
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  return ScopedHandle(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

// A process attribute list naming the only handle the child may inherit.
class InheritList {
 public:
  explicit InheritList(HANDLE handle) : handle_(handle) {
    SIZE_T size = 0;
    // This call only reports the required size; it is expected to fail with a null list.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    // On failure list_ stays null, which is how the caller detects it through Get().
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
    list_ = list;
    // The attribute refers to handle_ by address, so the value lives in the object and must
    // outlive CreateProcessW.
    if (!UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &handle_,
                                   sizeof(handle_), nullptr, nullptr)) {
      DeleteProcThreadAttributeList(std::exchange(list_, nullptr));
    }
  }
  InheritList(const InheritList&) = delete;
  InheritList& operator=(const InheritList&) = delete;
  ~InheritList() {
    if (list_) DeleteProcThreadAttributeList(list_);
  }
  LPPROC_THREAD_ATTRIBUTE_LIST Get() const { return list_; }

 private:
  HANDLE handle_;
  // This is the backing memory for the opaque attribute list; it is sized by the first Initialize
  // call.
  std::vector<unsigned char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

ScopedHandle CreateKillOnCloseJob() {
  // When the last handle to this job closes, every process still in it is terminated. An empty
  // handle is returned if creation or the limit setting fails.
  ScopedHandle job(CreateJobObjectW(nullptr, nullptr));
  if (!job) return job;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits,
                               sizeof(limits))) {
    job.Reset();
  }
  return job;
}

}  // namespace

bool StartServerProcess(const std::filesystem::path& program, std::wstring commandLine,
                        const std::filesystem::path& workingDir, ServerProcess& server,
                        DWORD& errorCode, const ServerStartProbe& probe) {
  ScopedHandle nul = OpenInheritableNul();
  if (!nul) {
    errorCode = GetLastError();
    return false;
  }
  InheritList inherit(nul.Get());
  if (!inherit.Get()) {
    errorCode = GetLastError();
    return false;
  }

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
  startup.StartupInfo.wShowWindow = SW_HIDE;
  startup.StartupInfo.hStdInput = nul.Get();
  startup.StartupInfo.hStdOutput = nul.Get();
  startup.StartupInfo.hStdError = nul.Get();
  startup.lpAttributeList = inherit.Get();

  PROCESS_INFORMATION info{};
  // Inheritance must be enabled for the handle list to apply, and the list then limits it to NUL.
  // The command line is passed by value because CreateProcessW may write into its buffer.
  // CREATE_SUSPENDED keeps the child from running any code before it joins the job.
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                      CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED |
                          EXTENDED_STARTUPINFO_PRESENT,
                      nullptr, workingDir.c_str(), &startup.StartupInfo, &info)) {
    errorCode = GetLastError();
    return false;
  }
  // The caller never needs the main thread handle, so it is closed on return, while the process
  // handle moves into `server`.
  ScopedHandle thread(info.hThread);
  server.process.Reset(info.hProcess);
  server.job = CreateKillOnCloseJob();
  // If assignment fails, the job is dropped and the process runs outside any job, as the header
  // describes.
  if (server.job && !AssignProcessToJobObject(server.job.Get(), server.process.Get())) {
    server.job.Reset();
  }
  if (probe) probe(server.process.Get(), thread.Get(), server.job.Get());
  // If resuming fails, a suspended child would linger, so it is terminated. The caller's record is
  // then emptied, which closes the process and job handles.
  if (ResumeThread(thread.Get()) == static_cast<DWORD>(-1)) {
    errorCode = GetLastError();
    TerminateProcess(server.process.Get(), 0);
    server = ServerProcess();
    return false;
  }
  return true;
}
