/*
 * Test helper that turns a Base64 data URL back into its HTML page. It undoes the percent-encoding
 * first, then decodes the Base64 by hand, so tests can inspect the pages that were generated.
 */
#ifndef TAVRIN_POPOVER_POPOVER_PAGE_TEST_SUPPORT_H_
#define TAVRIN_POPOVER_POPOVER_PAGE_TEST_SUPPORT_H_

#include <string>
#include <string_view>

// The page that a "data:text/html;base64," URL with percent-encoded Base64
// holds; empty for any other URL or broken Base64.
inline std::string PageOfDataUrl(std::string_view url) {
  constexpr std::string_view kPrefix = "data:text/html;base64,";
  if (!url.starts_with(kPrefix)) return {};
  url.remove_prefix(kPrefix.size());
  std::string base64;
  for (size_t i = 0; i < url.size(); ++i) {
    // Each %XX becomes the byte named by its two hex digits, so %2B turns back into '+' before the
    // Base64 step.
    if (url[i] == '%' && i + 2 < url.size()) {
      base64 += static_cast<char>(std::stoi(std::string(url.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      base64 += url[i];
    }
  }
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string page;
  unsigned bits = 0;
  int count = 0;
  for (char c : base64) {
    if (c == '=') break;
    const size_t value = kAlphabet.find(c);
    if (value == std::string_view::npos) return {};
    // Each character adds six bits, and a byte is emitted once eight or more are pending. Four
    // characters leave counts of 6, then 12→4, 10→2 and 8→0, giving three bytes.
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      page += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return page;
}

#endif  // TAVRIN_POPOVER_POPOVER_PAGE_TEST_SUPPORT_H_
