#include "common/bidi_controls.h"

namespace {

constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";

}  // namespace

bool IsBidiControl(char32_t character) {
  return character == 0x061C || character == 0x200E || character == 0x200F ||
         (character >= 0x202A && character <= 0x202E) ||
         (character >= 0x2066 && character <= 0x2069);
}

std::wstring ReplaceBidiControls(std::wstring_view text) {
  std::wstring shown(text);
  // Every control lies in the Basic Multilingual Plane: one UTF-16 unit.
  for (wchar_t& unit : shown) {
    if (IsBidiControl(unit)) unit = L'\xFFFD';
  }
  return shown;
}

std::string ReplaceBidiControls(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(utf8[at]); };
    // Every control is two bytes (U+061C) or three (the others); a lead byte
    // and its continuation bytes can mean only one character.
    size_t length = 0;
    char32_t character = 0;
    if (byte(i) == 0xD8 && i + 1 < utf8.size() && (byte(i + 1) & 0xC0) == 0x80) {
      length = 2;
      character = 0x0600 | (byte(i + 1) & 0x3F);
    } else if (byte(i) == 0xE2 && i + 2 < utf8.size() && (byte(i + 1) & 0xC0) == 0x80 &&
               (byte(i + 2) & 0xC0) == 0x80) {
      length = 3;
      character = 0x2000 | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
    }
    if (length != 0 && IsBidiControl(character)) {
      shown += kReplacementUtf8;
      i += length;
    } else {
      shown += utf8[i];
      ++i;
    }
  }
  return shown;
}
