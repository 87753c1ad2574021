#ifndef CEF_INCLUDE_CEF_PATH_UTIL_H_
#define CEF_INCLUDE_CEF_PATH_UTIL_H_

#include "include/cef_base.h"

// Sets |path| to the folder or file that |key| names. Returns false for a key
// this runtime does not know or when the system gives no answer.
bool CefGetPath(PathKey key, CefString& path);

#endif  // CEF_INCLUDE_CEF_PATH_UTIL_H_
