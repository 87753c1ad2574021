/*
 * Defines enums and one record that the content-level interfaces share: network error codes,
 * renderer termination reasons, navigation transition types, window-open dispositions and the
 * features a script passes to window.open().
 */
#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_CONTENT_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_CONTENT_H_

#include "include/internal/cef_types_geometry.h"

// Network error codes reported by load callbacks (Chromium's net errors).
typedef enum {
  // Every error is negative and only ERR_NONE is zero, so any nonzero value means a failure.
  ERR_NONE = 0,
  ERR_IO_PENDING = -1,
  ERR_FAILED = -2,
  ERR_ABORTED = -3,
  ERR_INVALID_ARGUMENT = -4,
  ERR_INVALID_HANDLE = -5,
  ERR_FILE_NOT_FOUND = -6,
  ERR_TIMED_OUT = -7,
  ERR_FILE_TOO_BIG = -8,
  ERR_UNEXPECTED = -9,
  ERR_ACCESS_DENIED = -10,
  ERR_NOT_IMPLEMENTED = -11,
  ERR_CONNECTION_CLOSED = -100,
  ERR_CONNECTION_RESET = -101,
  ERR_CONNECTION_REFUSED = -102,
  ERR_CONNECTION_ABORTED = -103,
  ERR_CONNECTION_FAILED = -104,
  ERR_NAME_NOT_RESOLVED = -105,
  ERR_INTERNET_DISCONNECTED = -106,
  ERR_SSL_PROTOCOL_ERROR = -107,
  ERR_ADDRESS_INVALID = -108,
  ERR_ADDRESS_UNREACHABLE = -109,
  ERR_CONNECTION_TIMED_OUT = -118,
  ERR_PROXY_CONNECTION_FAILED = -130,
  // These two values are out of numeric order: by value, -20 and -27 fall between -11 and -100.
  ERR_BLOCKED_BY_CLIENT = -20,
  ERR_BLOCKED_BY_RESPONSE = -27,
  ERR_CERT_COMMON_NAME_INVALID = -200,
  ERR_CERT_DATE_INVALID = -201,
  ERR_CERT_AUTHORITY_INVALID = -202,
  ERR_INVALID_URL = -300,
  ERR_DISALLOWED_URL_SCHEME = -301,
  ERR_UNKNOWN_URL_SCHEME = -302,
  ERR_INVALID_REDIRECT = -303,
  ERR_TOO_MANY_REDIRECTS = -310,
  ERR_UNSAFE_REDIRECT = -311,
  ERR_UNSAFE_PORT = -312,
  ERR_INVALID_RESPONSE = -320,
  ERR_EMPTY_RESPONSE = -324,
  ERR_CONTENT_LENGTH_MISMATCH = -354,
  ERR_CACHE_MISS = -400,
  ERR_INSECURE_RESPONSE = -501,
} cef_errorcode_t;

// Why a renderer process ended.
typedef enum {
  TS_ABNORMAL_TERMINATION,
  TS_PROCESS_WAS_KILLED,
  TS_PROCESS_CRASHED,
  TS_PROCESS_OOM,
  TS_LAUNCH_FAILED,
  TS_INTEGRITY_FAILURE,
} cef_termination_status_t;

// How a navigation started; the low byte is the source.
typedef enum {
  // A source lives in the low byte, and the flags above it can be ORed in. (t & TT_SOURCE_MASK)
  // recovers the source; for example, TT_LINK | TT_FORWARD_BACK_FLAG is 0x01000000, whose low byte
  // of 0 gives TT_LINK.
  TT_LINK = 0,
  TT_EXPLICIT = 1,
  TT_AUTO_SUBFRAME = 3,
  TT_MANUAL_SUBFRAME = 4,
  TT_FORM_SUBMIT = 7,
  TT_RELOAD = 8,
  TT_SOURCE_MASK = 0xFF,
  // Each flag is a single bit above TT_SOURCE_MASK, so setting any flag leaves the source byte
  // intact.
  TT_BLOCKED_FLAG = 0x00800000,
  TT_FORWARD_BACK_FLAG = 0x01000000,
  TT_DIRECT_LOAD_FLAG = 0x02000000,
  TT_HOME_PAGE_FLAG = 0x04000000,
  TT_FROM_API_FLAG = 0x08000000,
  TT_CHAIN_START_FLAG = 0x10000000,
  TT_CHAIN_END_FLAG = 0x20000000,
  TT_CLIENT_REDIRECT_FLAG = 0x40000000,
  TT_SERVER_REDIRECT_FLAG = 0x80000000,
} cef_transition_type_t;

// Where a page asked a new page to open.
typedef enum {
  CEF_WOD_UNKNOWN,
  CEF_WOD_CURRENT_TAB,
  CEF_WOD_SINGLETON_TAB,
  CEF_WOD_NEW_FOREGROUND_TAB,
  CEF_WOD_NEW_BACKGROUND_TAB,
  CEF_WOD_NEW_POPUP,
  CEF_WOD_NEW_WINDOW,
  CEF_WOD_SAVE_TO_DISK,
  CEF_WOD_OFF_THE_RECORD,
  CEF_WOD_IGNORE_ACTION,
  CEF_WOD_SWITCH_TO_TAB,
  CEF_WOD_NEW_PICTURE_IN_PICTURE,
} cef_window_open_disposition_t;

// The features a script asked for in window.open().
typedef struct _cef_popup_features_t {
  size_t size;
  // Each of x, y, width and height has its own *Set field, so a zero coordinate can be told apart
  // from one the script did not give.
  int x;
  int xSet;
  int y;
  int ySet;
  int width;
  int widthSet;
  int height;
  int heightSet;
  int isPopup;
} cef_popup_features_t;

class CefPopupFeatures : public cef_popup_features_t {
 public:
  // Zero-fills the record, so every *Set field starts at 0, and then records the size.
  CefPopupFeatures() : cef_popup_features_t{} { size = sizeof(cef_popup_features_t); }
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_CONTENT_H_
