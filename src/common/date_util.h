#ifndef TAVRIN_COMMON_DATE_UTIL_H_
#define TAVRIN_COMMON_DATE_UTIL_H_

#include <string>

#include "include/internal/cef_types.h"

// The UTC date as YYYY-MM-DD, or "-" for a time not after the start of 1970
// or beyond what the calendar conversion handles.
std::string FormatDateUtc(CefBaseTime time);

#endif  // TAVRIN_COMMON_DATE_UTIL_H_
