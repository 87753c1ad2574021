#ifndef CEF_INCLUDE_CEF_CLIENT_H_
#define CEF_INCLUDE_CEF_CLIENT_H_

#include "include/cef_base.h"

// The client of a browser: the source of its handlers.
class CefClient : public virtual CefBaseRefCounted {};

#endif  // CEF_INCLUDE_CEF_CLIENT_H_
