#ifndef TAVRIN_COMMON_OPENABLE_EXTENSIONS_H_
#define TAVRIN_COMMON_OPENABLE_EXTENSIONS_H_

#include <array>
#include <string_view>

// The file types the browser opens itself, as a start file or a file URL
// handed over by a second instance. Lower case, with the dot.
inline constexpr std::array<std::string_view, 15> kOpenableExtensions = {
    ".pdf", ".htm", ".html", ".xhtml", ".shtml", ".svg", ".webp", ".avif",
    ".png", ".jpg", ".jpeg", ".gif",   ".txt",   ".xml", ".json",
};

#endif  // TAVRIN_COMMON_OPENABLE_EXTENSIONS_H_
