/*
 * Defines plain C enums and records for threads, log levels, value types, JSON options, path keys,
 * times, URL parts and global settings, plus C++ wrappers around the records. Each wrapper
 * constructor zero-fills its record and then sets the leading size field to sizeof the record.
 * CefURLParts and CefSettings own the cef_string_t fields of their records and have copying
 * deleted, because a plain copy would leave two objects holding the same string buffers.
 */
#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_H_

#include <cstdint>

#include "include/internal/cef_string.h"

typedef uint32_t cef_color_t;

typedef enum {
  TID_UI,
  TID_FILE_BACKGROUND,
  TID_FILE_USER_VISIBLE,
  TID_FILE_USER_BLOCKING,
  TID_PROCESS_LAUNCHER,
  TID_IO,
  TID_RENDERER,
} cef_thread_id_t;
using CefThreadId = cef_thread_id_t;

typedef enum {
  LOGSEVERITY_DEFAULT,
  LOGSEVERITY_VERBOSE,
  // DEBUG is an alias of VERBOSE, so the two compare equal and INFO is VERBOSE plus one.
  LOGSEVERITY_DEBUG = LOGSEVERITY_VERBOSE,
  LOGSEVERITY_INFO,
  LOGSEVERITY_WARNING,
  LOGSEVERITY_ERROR,
  LOGSEVERITY_FATAL,
  // DISABLE is set to 99, apart from the run of real levels, so it never collides with one.
  LOGSEVERITY_DISABLE = 99,
} cef_log_severity_t;

typedef enum {
  VTYPE_INVALID = 0,
  VTYPE_NULL,
  VTYPE_BOOL,
  VTYPE_INT,
  VTYPE_DOUBLE,
  VTYPE_STRING,
  VTYPE_BINARY,
  VTYPE_DICTIONARY,
  VTYPE_LIST,
} cef_value_type_t;
using CefValueType = cef_value_type_t;

typedef enum {
  JSON_PARSER_RFC = 0,
  // Parser and writer options are bit flags that may be ORed together, with 0 meaning none. For
  // example, JSON_WRITER_OMIT_BINARY_VALUES | JSON_WRITER_PRETTY_PRINT gives 5.
  JSON_PARSER_ALLOW_TRAILING_COMMAS = 1 << 0,
} cef_json_parser_options_t;

typedef enum {
  JSON_WRITER_DEFAULT = 0,
  JSON_WRITER_OMIT_BINARY_VALUES = 1 << 0,
  JSON_WRITER_OMIT_DOUBLE_TYPE_PRESERVATION = 1 << 1,
  JSON_WRITER_PRETTY_PRINT = 1 << 2,
} cef_json_writer_options_t;

typedef enum {
  PK_DIR_CURRENT,
  PK_DIR_EXE,
  PK_DIR_MODULE,
  PK_DIR_TEMP,
  PK_FILE_EXE,
  PK_FILE_MODULE,
  PK_LOCAL_APP_DATA,
  PK_USER_DATA,
  PK_DIR_RESOURCES,
} cef_path_key_t;
using PathKey = cef_path_key_t;

// Microseconds since 1601-01-01 00:00 UTC.
typedef struct _cef_basetime_t {
  int64_t val;
} cef_basetime_t;

class CefBaseTime : public cef_basetime_t {
 public:
  // Value-initialises the base, so a default CefBaseTime has val 0.
  CefBaseTime() : cef_basetime_t{} {}
  CefBaseTime(const cef_basetime_t& value) : cef_basetime_t(value) {}
  static CefBaseTime Now();
};

typedef struct _cef_urlparts_t {
  size_t size;
  cef_string_t spec;
  cef_string_t scheme;
  cef_string_t username;
  cef_string_t password;
  cef_string_t host;
  cef_string_t port;
  cef_string_t origin;
  cef_string_t path;
  cef_string_t query;
  cef_string_t fragment;
} cef_urlparts_t;

// Owns the strings of its record.
class CefURLParts : public cef_urlparts_t {
 public:
  // Leaves every string field empty and null, so the destructor has nothing to free unless a field
  // was later set.
  CefURLParts() : cef_urlparts_t{} { size = sizeof(cef_urlparts_t); }
  ~CefURLParts();
  CefURLParts(const CefURLParts&) = delete;
  CefURLParts& operator=(const CefURLParts&) = delete;
};

typedef struct _cef_settings_t {
  size_t size;
  int no_sandbox;
  cef_string_t browser_subprocess_path;
  int multi_threaded_message_loop;
  int external_message_pump;
  int windowless_rendering_enabled;
  int command_line_args_disabled;
  cef_string_t cache_path;
  cef_string_t root_cache_path;
  int persist_session_cookies;
  cef_string_t user_agent;
  cef_string_t locale;
  cef_string_t log_file;
  cef_log_severity_t log_severity;
  cef_string_t javascript_flags;
  cef_string_t resources_dir_path;
  cef_string_t locales_dir_path;
  int remote_debugging_port;
  cef_color_t background_color;
} cef_settings_t;

// Owns the strings of its record.
class CefSettings : public cef_settings_t {
 public:
  CefSettings() : cef_settings_t{} { size = sizeof(cef_settings_t); }
  ~CefSettings();
  CefSettings(const CefSettings&) = delete;
  CefSettings& operator=(const CefSettings&) = delete;
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_H_
