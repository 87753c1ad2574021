#ifndef TAVRIN_LOCAL_AI_SERVER_PROCESS_H_
#define TAVRIN_LOCAL_AI_SERVER_PROCESS_H_

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/scoped_handle.h"

struct ServerProcess {
  ScopedHandle process;
  // Kills the process when closed; empty when the process could not be put
  // into a job, which leaves termination as the way to stop it.
  ScopedHandle job;
};

// Sees the new process and its main thread once the process is in its job
// (empty when it could not be put into one) and before it runs; tests look
// at it there.
using ServerStartProbe = std::function<void(HANDLE process, HANDLE thread, HANDLE job)>;

// Starts the program hidden, with all three standard handles on "NUL" and no
// other handle inherited, in a kill-on-close job. The process is created
// suspended and only resumed once it is in its job, so nothing it starts can
// escape the job. On failure returns false with the system error code.
bool StartServerProcess(const std::filesystem::path& program, std::wstring commandLine,
                        const std::filesystem::path& workingDir, ServerProcess& server,
                        DWORD& errorCode, const ServerStartProbe& probe = {});

#endif  // TAVRIN_LOCAL_AI_SERVER_PROCESS_H_
