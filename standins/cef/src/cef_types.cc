/*
 * Out-of-line members of the CEF value types: a current-time reading, plus cleanup and copying for
 * the cef_string_t fields they own.
 */
#include "include/internal/cef_types.h"
#include "include/internal/cef_types_browser.h"

#include <windows.h>

CefBaseTime CefBaseTime::Now() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks;
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  CefBaseTime time;
  // FILETIME counts 100-nanosecond intervals, so dividing by 10 gives microseconds.
  time.val = static_cast<int64_t>(ticks.QuadPart / 10);  // 100 ns units
  return time;
}

CefURLParts::~CefURLParts() {
  for (cef_string_t* part :
       {&spec, &scheme, &username, &password, &host, &port, &origin, &path, &query, &fragment}) {
    cef_string_clear(part);
  }
}

CefSettings::~CefSettings() {
  for (cef_string_t* text :
       {&browser_subprocess_path, &cache_path, &root_cache_path, &user_agent, &locale, &log_file,
        &javascript_flags, &resources_dir_path, &locales_dir_path}) {
    cef_string_clear(text);
  }
}

// The base copy duplicates the font string's pointer and destructor, so the field is zeroed first
// and then gets its own copy through CefString. Without that, both objects would free the same
// buffer.
CefBrowserSettings::CefBrowserSettings(const CefBrowserSettings& other)
    : cef_browser_settings_t(other) {
  standard_font_family = {};
  CefString(&this->standard_font_family) = CefString(&other.standard_font_family);
}

// The old font text is freed, and the cleared field is set aside across the base assignment so the
// other object's pointer never stays in this one. The text is then copied in.
CefBrowserSettings& CefBrowserSettings::operator=(const CefBrowserSettings& other) {
  if (this != &other) {
    cef_string_clear(&standard_font_family);
    cef_string_t font = standard_font_family;
    static_cast<cef_browser_settings_t&>(*this) = other;
    standard_font_family = font;
    CefString(&this->standard_font_family) = CefString(&other.standard_font_family);
  }
  return *this;
}

CefBrowserSettings::~CefBrowserSettings() { cef_string_clear(&standard_font_family); }
