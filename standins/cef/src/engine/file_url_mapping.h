#ifndef CEF_SRC_ENGINE_FILE_URL_MAPPING_H_
#define CEF_SRC_ENGINE_FILE_URL_MAPPING_H_

#include <map>
#include <string>

// file: URLs between the program and the engine. The program names files by
// Windows drive (file:///Z:/tmp/page.html); the engine runs on Linux and
// names the same file by its Linux path (file:///tmp/page.html). Wine maps
// each drive to a Linux folder, Z: to the root.
class FileUrlMapping {
 public:
  // |drive_roots| maps an upper-case drive letter to its Linux folder, with a
  // trailing slash ({'Z', "/"}).
  explicit FileUrlMapping(std::map<char, std::string> drive_roots);
  // The drives that exist in this Wine session, as Wine maps them.
  static FileUrlMapping FromWine();

  // The engine's URL for a URL of the program: a file URL on a mapped drive
  // becomes a file URL of its Linux path; every other URL stays as it is.
  std::string ToEngine(const std::string& url) const;
  // The program's URL for a URL of the engine: a file URL of a Linux path
  // becomes a file URL on the drive whose folder holds it most closely.
  std::string FromEngine(const std::string& url) const;
  // The Linux path of a Windows path on a mapped drive ("C:\x" or "C:/x"),
  // or empty.
  std::string ToEnginePath(const std::wstring& path) const;
  // The Windows path of a Linux path, or empty.
  std::wstring FromEnginePath(const std::string& path) const;

 private:
  std::map<char, std::string> roots_;          // drive -> Linux folder, raw
  std::map<char, std::string> escaped_roots_;  // the same, as a URL path
};

#endif  // CEF_SRC_ENGINE_FILE_URL_MAPPING_H_
