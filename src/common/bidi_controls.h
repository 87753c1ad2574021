#ifndef TAVRIN_COMMON_BIDI_CONTROLS_H_
#define TAVRIN_COMMON_BIDI_CONTROLS_H_

#include <string>
#include <string_view>

// The explicit direction controls: embeddings and overrides (U+202A to
// U+202E), isolates (U+2066 to U+2069) and the marks U+200E, U+200F and
// U+061C. In a name from outside they can reorder what is shown, so that
// "admin<U+202E>moc.knab@" reads "admin@bank.com".
bool IsBidiControl(char32_t character);

// |text| with every direction control replaced by U+FFFD, so that it shows in
// the order it is stored. UTF-16, and UTF-8 (any other byte is copied as it
// is).
std::wstring ReplaceBidiControls(std::wstring_view text);
std::string ReplaceBidiControls(std::string_view utf8);

#endif  // TAVRIN_COMMON_BIDI_CONTROLS_H_
