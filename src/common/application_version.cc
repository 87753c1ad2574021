/*
 * Finds the application's version from three sources in turn: the product version in the running
 * executable's version resource, then a string value under the current user's registry key, then a
 * built-in default. Text from either source must pass IsValidVersion, or that source counts as
 * absent and the next one is tried. Nothing is cached.
 */
#include "common/application_version.h"

#include <windows.h>

#include <vector>

#include "common/string_util.h"
#include "common/version.h"
#include "include/cef_path_util.h"

namespace {

// 32 UTF-16 units with the terminating NUL.
constexpr DWORD kRegistryValueBytes = 64;

std::string ReadRegistryVersion() {
  // RegGetValueW fails rather than cut the text short when the string and its NUL need more than
  // these 64 bytes, so a value of 32 or more characters gives the empty result.
  wchar_t value[kRegistryValueBytes / sizeof(wchar_t)] = {};
  DWORD size = kRegistryValueBytes;
  // RRF_RT_REG_SZ makes the call fail for a value of any other type, such as a DWORD.
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Halvo\\Tavrin", L"Version", RRF_RT_REG_SZ,
                   nullptr, value, &size) != ERROR_SUCCESS) {
    return {};
  }
  std::string text = WideToUtf8(value);
  return IsValidVersion(text) ? text : std::string();
}

}  // namespace

std::string ReadExecutableVersion() {
  CefString exe;
  if (!CefGetPath(PK_FILE_EXE, exe)) return {};
  const std::wstring path = exe.ToWString();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<BYTE> block(size, 0);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return {};
  VS_FIXEDFILEINFO* info = nullptr;
  UINT info_size = 0;
  // The root path "\\" yields the fixed version block. The size check and the signature check
  // guard against a resource too short or not of that layout.
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &info_size) || !info ||
      info_size < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != VS_FFI_SIGNATURE) {
    return {};
  }
  // The product version, not the file version; its fourth number is not
  // part of the application's version.
  const std::string text = std::to_string(HIWORD(info->dwProductVersionMS)) + "." +
                           std::to_string(LOWORD(info->dwProductVersionMS)) + "." +
                           std::to_string(HIWORD(info->dwProductVersionLS));
  return IsValidVersion(text) ? text : std::string();
}

std::string ReadApplicationVersion() {
  // An empty result means the source was missing or invalid, so the next source is tried.
  if (std::string version = ReadExecutableVersion(); !version.empty()) return version;
  if (std::string version = ReadRegistryVersion(); !version.empty()) return version;
  return kDefaultApplicationVersion;
}
