#ifndef TAVRIN_COMMON_TEXT_CUT_H_
#define TAVRIN_COMMON_TEXT_CUT_H_

#include <cstddef>
#include <string>

// Texts from the web (titles, addresses, page text) can be megabytes long;
// where only their start is wanted they are cut, and never inside a
// character, so the start stays well formed.

// Cuts |text| to at most |max_units| UTF-16 units; a surrogate pair is kept
// whole or dropped whole.
void CutUtf16(std::wstring& text, size_t max_units);

// Cuts |text| to at most |max_bytes| bytes of UTF-8; a character's bytes are
// kept whole or dropped whole.
void CutUtf8(std::string& text, size_t max_bytes);

#endif  // TAVRIN_COMMON_TEXT_CUT_H_
