/*
 * Looks for app\src\assets\tavrin-logo.png beside the running executable, reads it whole only when
 * it holds 1 byte to 2 MiB, and decodes it as a PNG at scale 1. Every failed step gives null.
 */
#include "browser/app_icon.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "include/cef_path_util.h"

namespace {
constexpr std::streamoff kMaxLogoBytes = 2 * 1024 * 1024;
}  // namespace

CefRefPtr<CefImage> LoadAppIcon() {
  CefString exe_path;
  if (!CefGetPath(PK_FILE_EXE, exe_path)) return nullptr;
  const std::filesystem::path logo = std::filesystem::path(exe_path.ToWString()).parent_path() /
                                     L"app" / L"src" / L"assets" / L"tavrin-logo.png";

  // Opened at the end so tellg gives the size; it must seek back to 0 before reading.
  std::ifstream file(logo, std::ios::binary | std::ios::ate);
  if (!file) return nullptr;
  const std::streamoff size = file.tellg();
  if (size < 1 || size > kMaxLogoBytes) return nullptr;
  std::vector<char> bytes(static_cast<size_t>(size));
  file.seekg(0);
  if (!file.read(bytes.data(), size)) return nullptr;

  CefRefPtr<CefImage> image = CefImage::CreateImage();
  if (!image->AddPng(1.0f, bytes.data(), bytes.size())) return nullptr;
  return image;
}
