#include "browser/shell_open.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdint>

bool ShellOpenNormal(const std::wstring& file, const std::wstring& parameters) {
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", file.c_str(),
                    parameters.empty() ? nullptr : parameters.c_str(), nullptr, SW_SHOWNORMAL);
  // Values above 32 mean success; the handle is not a real one.
  return reinterpret_cast<intptr_t>(result) > 32;
}

std::wstring QuoteShellParameter(const std::wstring& text) { return L"\"" + text + L"\""; }
