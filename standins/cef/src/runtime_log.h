#ifndef CEF_SRC_RUNTIME_LOG_H_
#define CEF_SRC_RUNTIME_LOG_H_

#include <string>
#include <string_view>

namespace cef_internal {

// Where warnings and worse go besides standard error; empty for nowhere.
void SetLogFile(const std::wstring& path);
// Writes one line (a failed check) to standard error and appends it to the
// log file.
void LogFatal(std::string_view line);

}  // namespace cef_internal

#endif  // CEF_SRC_RUNTIME_LOG_H_
