#ifndef TAVRIN_COMMON_JSON_UTIL_H_
#define TAVRIN_COMMON_JSON_UTIL_H_

#include <cstdint>
#include <string>

#include "include/cef_values.h"

// Typed reads of a request's fields. A null dictionary, a missing key or a
// value of another type gives the default; there is no conversion between
// booleans, numbers and strings.
bool GetDictBool(CefRefPtr<CefDictionaryValue> dict, const std::string& key, bool fallback);

// An integer as it is; a double rounded to the nearest integer (halves away
// from zero), or 0 when it is not finite or does not fit in 32 bits.
int32_t GetDictInt(CefRefPtr<CefDictionaryValue> dict, const std::string& key, int32_t fallback);

// An integer sign-extended (so -1 reads as the largest value: callers refuse
// such values by their upper bounds); a finite double from 0 to 2^63,
// truncated.
uint64_t GetDictUInt64(CefRefPtr<CefDictionaryValue> dict, const std::string& key,
                       uint64_t fallback);

// The string as UTF-8, or empty.
std::string GetDictString(CefRefPtr<CefDictionaryValue> dict, const std::string& key);

// Wraps a dictionary in a value, which is what JSON is written from.
CefRefPtr<CefValue> DictionaryToValue(CefRefPtr<CefDictionaryValue> dict);

#endif  // TAVRIN_COMMON_JSON_UTIL_H_
