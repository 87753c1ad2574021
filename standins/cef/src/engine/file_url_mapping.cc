/*
 * Translates between program file URLs and paths with drive letters and the engine's view of the
 * same files in a Unix file system, using one root folder per drive letter. The constructor makes
 * every root end in '/' and keeps a percent-escaped copy for URLs alongside the raw one for plain
 * paths. FromWine fills the table by asking Wine for each present drive's Unix folder, and gives
 * an empty mapping when that function is absent. Lookups back to drives pick the longest matching
 * root, so a drive mapped inside another drive's folder wins for its own files.
 */
#include "src/engine/file_url_mapping.h"

#include <windows.h>

#include <cstring>

#include "include/internal/cef_string.h"

namespace {

constexpr char kFileScheme[] = "file://";

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t length = std::strlen(prefix);
  return text.size() >= length && _strnicmp(text.c_str(), prefix, length) == 0;
}

// Escapes what the engine escapes in a file URL's path.
std::string EscapePath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const unsigned char c : path) {
    // Control characters, space, non-ASCII bytes and the listed URL delimiters become %XX in
    // uppercase hex, so a space gives "%20"; '/' is kept.
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"#%<>?`{}", c)) {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0xF];
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

// The drive letter of a program file URL ("file:///c:/x", "file:///C|/x"),
// and where the path after the drive starts; 0 when it names no drive.
char DriveOf(const std::string& url, size_t* rest) {
  const size_t start = std::strlen(kFileScheme) + 1;  // past "file:///"
  if (!StartsWithNoCase(url, "file:///") || url.size() < start + 2) return 0;
  const char letter = url[start];
  const char separator = url[start + 1];
  if (!std::isalpha(static_cast<unsigned char>(letter)) || (separator != ':' && separator != '|')) {
    return 0;
  }
  if (url.size() > start + 2 && url[start + 2] != '/') return 0;
  *rest = start + 2;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

}  // namespace

FileUrlMapping::FileUrlMapping(std::map<char, std::string> drive_roots)
    : roots_(std::move(drive_roots)) {
  for (auto& [drive, root] : roots_) {
    // The trailing slash makes prefix matches stop at folder boundaries.
    if (root.empty() || root.back() != '/') root += '/';
    escaped_roots_[drive] = EscapePath(root);
  }
}

FileUrlMapping FileUrlMapping::FromWine() {
  std::map<char, std::string> roots;
  using UnixFileName = char*(CDECL*)(const wchar_t*);
  const auto unix_file_name = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!unix_file_name) return FileUrlMapping(roots);
  const DWORD drives = GetLogicalDrives();
  for (int index = 0; index < 26; ++index) {
    // Bit 0 of the mask is A:, bit 1 is B:, and so on up to Z:.
    if (!(drives & (1u << index))) continue;
    const wchar_t path[] = {static_cast<wchar_t>(L'A' + index), L':', L'\\', 0};
    if (char* unix_path = unix_file_name(path)) {
      roots[static_cast<char>('A' + index)] = unix_path;
      // The string is copied into the map before it is freed from the process heap.
      HeapFree(GetProcessHeap(), 0, unix_path);
    }
  }
  return FileUrlMapping(roots);
}

std::string FileUrlMapping::ToEngine(const std::string& url) const {
  size_t rest = 0;
  const char drive = DriveOf(url, &rest);
  const auto root = escaped_roots_.find(drive);
  // URLs naming no drive, or a drive without a root, pass through unchanged.
  if (!drive || root == escaped_roots_.end()) return url;
  // The root ends with a slash and the rest starts with one (or is empty).
  std::string tail = url.substr(rest);
  if (!tail.empty()) tail.erase(0, 1);
  return kFileScheme + root->second + tail;
}

std::string FileUrlMapping::FromEngine(const std::string& url) const {
  if (!StartsWithNoCase(url, "file:///")) return url;
  const std::string path = url.substr(std::strlen(kFileScheme));  // starts with '/'
  char best = 0;
  size_t best_length = 0;
  for (const auto& [drive, root] : escaped_roots_) {
    // The second test also takes the drive's folder written without its slash, "/home/u" for root
    // "/home/u/", which leaves an empty tail below.
    const bool holds =
        path.compare(0, root.size(), root) == 0 || path + "/" == root;  // the drive's own folder
    if (holds && root.size() > best_length) {
      best = drive;
      best_length = root.size();
    }
  }
  if (!best) return url;
  const std::string tail = path.size() > best_length ? path.substr(best_length) : std::string();
  return std::string(kFileScheme) + "/" + best + ":/" + tail;
}

std::string FileUrlMapping::ToEnginePath(const std::wstring& path) const {
  // Only paths that begin with a letter and a colon map; anything else gives an empty string.
  if (path.size() < 2 || path[1] != L':') return {};
  const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  const auto root = roots_.find(drive);
  if (root == roots_.end()) return {};
  std::wstring tail = path.substr(2);
  for (wchar_t& c : tail) {
    if (c == L'\\') c = L'/';
  }
  // Dropped because the root already ends with '/'.
  if (!tail.empty() && tail.front() == L'/') tail.erase(0, 1);
  return root->second + CefString(tail).ToString();
}

std::wstring FileUrlMapping::FromEnginePath(const std::string& path) const {
  char best = 0;
  size_t best_length = 0;
  for (const auto& [drive, root] : roots_) {
    if (path.compare(0, root.size(), root) == 0 && root.size() > best_length) {
      best = drive;
      best_length = root.size();
    }
  }
  if (!best) return {};
  // The remainder becomes a wide string, and its '/' separators are turned into backslashes.
  std::wstring tail = CefString(path.substr(best_length)).ToWString();
  for (wchar_t& c : tail) {
    if (c == L'/') c = L'\\';
  }
  return std::wstring{static_cast<wchar_t>(best), L':', L'\\'} + tail;
}
