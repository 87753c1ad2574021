#ifndef TAVRIN_BROWSER_ERROR_PAGE_H_
#define TAVRIN_BROWSER_ERROR_PAGE_H_

#include <string>

#include "include/internal/cef_string.h"

// Whether a failed load is replaced by the error page. An aborted load is
// left alone, and so is a failed data URL: the error page is one, and
// replacing its own failure would load error pages without end.
bool ShouldShowErrorPage(int error_code, const CefString& failed_url);

// The Turkish page shown in a frame whose load failed. The error text and
// URL appear percent-encoded, so nothing in them reads as markup.
std::string BuildErrorPage(int error_code, const CefString& error_text,
                           const CefString& failed_url);

#endif  // TAVRIN_BROWSER_ERROR_PAGE_H_
