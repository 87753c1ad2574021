#include "common/text_cut.h"

namespace {

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

void CutUtf16(std::wstring& text, size_t max_units) {
  if (text.size() <= max_units) return;
  size_t length = max_units;
  if (length > 0 && IsHighSurrogate(text[length - 1])) --length;
  text.resize(length);
}

void CutUtf8(std::string& text, size_t max_bytes) {
  if (text.size() <= max_bytes) return;
  size_t length = max_bytes;
  // While the byte after the cut continues a character, that character goes;
  // a character has at most three continuation bytes.
  for (int step = 0; step < 3 && length > 0 && IsContinuationByte(text[length]); ++step) {
    --length;
  }
  text.resize(length);
}
