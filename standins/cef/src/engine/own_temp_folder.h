#ifndef CEF_SRC_ENGINE_OWN_TEMP_FOLDER_H_
#define CEF_SRC_ENGINE_OWN_TEMP_FOLDER_H_

#include <filesystem>
#include <string>

namespace engine {

// A new folder of this process's own in the system's temporary folder,
// named "|name|-PID-N" (N counting the folders made); empty when it cannot
// be made.
std::filesystem::path MakeOwnTempFolder(const std::wstring& name);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_OWN_TEMP_FOLDER_H_
