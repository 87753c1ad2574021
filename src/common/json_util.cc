/*
 * Reads typed values out of a dictionary, giving the caller's fallback for a null dictionary, a
 * missing key or a mismatched type. Also wraps a dictionary in a value. The numeric readers accept
 * integer and double entries alike, and each has its own range rules.
 */
#include "common/json_util.h"

#include <cmath>
#include <limits>

bool GetDictBool(CefRefPtr<CefDictionaryValue> dict, const std::string& key, bool fallback) {
  if (!dict || dict->GetType(key) != VTYPE_BOOL) return fallback;
  return dict->GetBool(key);
}

int32_t GetDictInt(CefRefPtr<CefDictionaryValue> dict, const std::string& key, int32_t fallback) {
  if (!dict) return fallback;
  switch (dict->GetType(key)) {
    case VTYPE_INT:
      return dict->GetInt(key);
    case VTYPE_DOUBLE: {
      // Rounding comes first: 2.5 becomes 3 and -2.5 becomes -3. 1e10 is past the int32 range and
      // gives 0, as do NaN and infinity.
      const double rounded = std::round(dict->GetDouble(key));
      if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min() ||
          rounded > std::numeric_limits<int32_t>::max()) {
        return 0;
      }
      return static_cast<int32_t>(rounded);
    }
    default:
      return fallback;
  }
}

uint64_t GetDictUInt64(CefRefPtr<CefDictionaryValue> dict, const std::string& key,
                       uint64_t fallback) {
  if (!dict) return fallback;
  switch (dict->GetType(key)) {
    case VTYPE_INT:
      // Widening through int64 sign-extends, so -1 becomes 2^64-1.
      return static_cast<uint64_t>(static_cast<int64_t>(dict->GetInt(key)));
    case VTYPE_DOUBLE: {
      constexpr double kTwoTo63 = 9223372036854775808.0;
      const double value = dict->GetDouble(key);
      // Negative, non-finite or above 2^63 gives the fallback. 2^63 itself fits in uint64, and 3.9
      // truncates to 3.
      if (!std::isfinite(value) || value < 0 || value > kTwoTo63) return fallback;
      return static_cast<uint64_t>(value);
    }
    default:
      return fallback;
  }
}

std::string GetDictString(CefRefPtr<CefDictionaryValue> dict, const std::string& key) {
  if (!dict || dict->GetType(key) != VTYPE_STRING) return {};
  return dict->GetString(key).ToString();
}

CefRefPtr<CefValue> DictionaryToValue(CefRefPtr<CefDictionaryValue> dict) {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(dict);
  return value;
}
