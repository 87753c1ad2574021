#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_URLREQUEST_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_URLREQUEST_H_

// Flags of a request made with CefURLRequest (CefRequest::SetFlags).
typedef enum {
  UR_FLAG_NONE = 0,
  // Always asks the server; this runtime keeps no cache, so every request
  // does.
  UR_FLAG_SKIP_CACHE = 1 << 0,
} cef_urlrequest_flags_t;

// Where a CefURLRequest stands.
typedef enum {
  UR_UNKNOWN = 0,
  // Ended with an answer (whatever its HTTP status).
  UR_SUCCESS,
  // Running.
  UR_IO_PENDING,
  // Ended by CefURLRequest::Cancel.
  UR_CANCELED,
  // Ended without an answer; the error says why.
  UR_FAILED,
} cef_urlrequest_status_t;

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_URLREQUEST_H_
