/*
 * Checks IsBidiControl against the test's own list for every code point below U+3000, which covers
 * every control. It then checks ReplaceBidiControls on UTF-16 text and on the same text as UTF-8,
 * comparing their outputs.
 */
#include "common/bidi_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "common/string_util.h"

namespace {

TEST(BidiControlsTest, EveryDirectionControlAndNothingElse) {
  for (char32_t c = 0; c < 0x3000; ++c) {
    const bool control = c == 0x061C || c == 0x200E || c == 0x200F ||
                         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    EXPECT_EQ(IsBidiControl(c), control) << std::hex << static_cast<uint32_t>(c);
  }
}

// In the malformed bytes, E2 80 AE is U+202E and is replaced. In E2 80 D8 the D8 is no
// continuation byte, so E2 and 80 pass alone. D8 9C is U+061C and is replaced. The final D8 has no
// byte after it and passes, so 9 bytes become 10.
TEST(BidiControlsTest, ControlsBecomeReplacementCharactersInBothEncodings) {
  struct Case {
    std::wstring text;
    std::wstring shown;
  };
  const Case cases[] = {
      {L"admin\u202Emoc.knab@", L"admin\uFFFDmoc.knab@"},
      {L"\u2066a\u2069\u200E\u200F\u061C\u202A\u202B\u202C\u202D\u2067\u2068",
       L"\uFFFDa\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      // Neighbours of the controls, Arabic and Hebrew letters and pictures stay.
      {L"\u061B\u061D\u200D\u2029\u202F\u2065\u206A \u0627\u05D0 \U0001F600 T\u00FCrk\u00E7e",
       L"\u061B\u061D\u200D\u2029\u202F\u2065\u206A \u0627\u05D0 \U0001F600 T\u00FCrk\u00E7e"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceBidiControls(c.text), c.shown);
    // The UTF-8 pass goes through the byte decoder, so a control spelled as two or three bytes
    // must give the same result as in UTF-16.
    EXPECT_EQ(ReplaceBidiControls(WideToUtf8(c.text)), WideToUtf8(c.shown));
  }
  // Bytes that are not well formed pass as they are.
  EXPECT_EQ(ReplaceBidiControls(std::string("a\xE2\x80\xAE\xE2\x80\xD8\x9C\xD8", 9)),
            std::string("a\xEF\xBF\xBD\xE2\x80\xEF\xBF\xBD\xD8", 10));
}

}  // namespace
