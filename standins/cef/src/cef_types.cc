#include "include/internal/cef_types.h"

#include <windows.h>

CefBaseTime CefBaseTime::Now() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks;
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  CefBaseTime time;
  time.val = static_cast<int64_t>(ticks.QuadPart / 10);  // 100 ns units
  return time;
}

CefURLParts::~CefURLParts() {
  for (cef_string_t* part : {&spec, &scheme, &username, &password, &host, &port, &origin, &path,
                             &query, &fragment}) {
    cef_string_clear(part);
  }
}

CefSettings::~CefSettings() {
  for (cef_string_t* text : {&browser_subprocess_path, &cache_path, &root_cache_path, &user_agent,
                             &locale, &log_file, &javascript_flags, &resources_dir_path,
                             &locales_dir_path}) {
    cef_string_clear(text);
  }
}
