#ifndef CEF_INCLUDE_CEF_PARSER_H_
#define CEF_INCLUDE_CEF_PARSER_H_

#include <cstddef>

#include "include/cef_base.h"
#include "include/cef_values.h"

// Parses an absolute URL into its canonical parts, as Chromium's URL parser
// canonicalises it. Returns false for an invalid URL.
bool CefParseURL(const CefString& url, CefURLParts& parts);

// Percent-encodes |text| (as UTF-8) for use in a URL query: letters, digits
// and -_.!~*'() stay, a blank becomes "+" when |use_plus| is true and "%20"
// otherwise, every other byte becomes %XX with upper-case hexadecimal digits.
CefString CefURIEncode(const CefString& text, bool use_plus);

// Standard Base64 with padding.
CefString CefBase64Encode(const void* data, size_t data_size);

// Parses JSON as Chromium's reader does. Returns null on invalid input.
CefRefPtr<CefValue> CefParseJSON(const CefString& json_string, cef_json_parser_options_t options);
// The same for |json_size| bytes of UTF-8.
CefRefPtr<CefValue> CefParseJSON(const void* json, size_t json_size,
                                 cef_json_parser_options_t options);

// Writes |node| as JSON. Returns an empty string when it cannot be written.
CefString CefWriteJSON(CefRefPtr<CefValue> node, cef_json_writer_options_t options);

#endif  // CEF_INCLUDE_CEF_PARSER_H_
