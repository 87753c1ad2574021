#ifndef CEF_INCLUDE_CEF_V8_H_
#define CEF_INCLUDE_CEF_V8_H_

#include "include/cef_base.h"

// A frame's script context, as a renderer process hands it to its
// render-process handler. No script engine runs in this runtime, so the
// context is only an identity that the renderer side of the message router
// keeps track of.
class CefV8Context : public virtual CefBaseRefCounted {};

#endif  // CEF_INCLUDE_CEF_V8_H_
