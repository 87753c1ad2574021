#include "browser/initial_window_size.h"

#include <algorithm>
#include <stdexcept>

#include "include/cef_command_line.h"
#include "include/views/cef_display.h"

namespace {

// std::stoi reads as the window size switch wants: leading blanks and a sign
// allowed, stopping at the first non-digit. It throws on text without digits
// and on values outside int, which count as an absent switch.
std::optional<int> ParseLeadingInt(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::logic_error&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<CefSize> ParseTestWindowSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos || x == 0 || x + 1 == text.size()) return std::nullopt;
  const std::optional<int> width = ParseLeadingInt(text.substr(0, x));
  const std::optional<int> height = ParseLeadingInt(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  if (*width < 920 || *width > 3840 || *height < 560 || *height > 2160) return std::nullopt;
  return CefSize(*width, *height);
}

CefSize FitMainWindowToWorkArea(const CefRect& work_area) {
  CefSize preferred = kPopupWindowSize;
  if (work_area.width >= 2200 && work_area.height >= 1250) preferred = CefSize(1440, 900);
  return CefSize(
      std::min(preferred.width, std::max(work_area.width - 48, kMinimumWindowSize.width)),
      std::min(preferred.height, std::max(work_area.height - 48, kMinimumWindowSize.height)));
}

CefSize ComputeInitialWindowSize(bool is_main) {
  if (!is_main) return kPopupWindowSize;
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine();
  if (command_line && command_line->HasSwitch("tavrin-test-instance")) {
    if (auto size = ParseTestWindowSize(command_line->GetSwitchValue("tavrin-test-window-size"))) {
      return *size;
    }
  }
  CefRefPtr<CefDisplay> display = CefDisplay::GetPrimaryDisplay();
  if (!display) return kPopupWindowSize;
  return FitMainWindowToWorkArea(display->GetWorkArea());
}
