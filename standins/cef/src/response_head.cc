/*
 * Parses the parts of an HTTP answer's head. It splits a raw header block into name and value
 * pairs and looks up headers without regard to case. It also reads the media type, charset and
 * auth scheme and realm, the last two through a shared ParameterValue that finds "name=value" only
 * where the name starts a word.
 */
#include "src/response_head.h"

namespace cef_internal {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  // Text made only of blanks trims to empty.
  if (first == std::string_view::npos) return {};
  // find_last_not_of cannot be npos here, since a non-blank character was found above.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Only ASCII letters are folded; other bytes pass through unchanged.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The value of parameter |name| in "name=value; ..." or "name=value, ...",
// quoted or not.
std::string ParameterValue(std::string_view text, std::string_view name) {
  // The name is searched in a lowered copy, while the value is read from |text|, so the value
  // keeps its case; both have the same length, so the offsets agree. |name| must already be lower
  // case.
  const std::string lower = Lower(text);
  size_t at = 0;
  while ((at = lower.find(name, at)) != std::string::npos) {
    // A match inside a longer word, such as "xcharset", does not count.
    const bool starts_word = at == 0 || lower[at - 1] == ' ' || lower[at - 1] == ';' ||
                             lower[at - 1] == ',' || lower[at - 1] == '\t';
    size_t after = at + name.size();
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    // If no '=' follows, the name was a bare word, and the search goes on past it.
    if (!starts_word || after >= text.size() || text[after] != '=') {
      at += name.size();
      continue;
    }
    ++after;
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    std::string value;
    if (after < text.size() && text[after] == '"') {
      for (size_t i = after + 1; i < text.size() && text[i] != '"'; ++i) {
        // A backslash takes the next character literally, so "a\"b" gives a"b; a quote that is
        // never closed runs to the end.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        value += text[i];
      }
      return value;
    }
    const size_t end = text.find_first_of(";, \t", after);
    // An unquoted value stops at the first separator or blank: "charset=utf-8; x" gives "utf-8".
    // With no stop, npos makes substr take the rest.
    return std::string(text.substr(after, end == std::string_view::npos ? end : end - after));
  }
  return {};
}

}  // namespace

// Lowering both sides lets "content-type" find "Content-Type"; among duplicates, the first one
// wins.
std::optional<std::string> ResponseHead::Find(std::string_view name) const {
  const std::string wanted = Lower(name);
  for (const auto& [key, value] : headers) {
    if (Lower(key) == wanted) return value;
  }
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> ParseHeaderLines(std::string_view raw) {
  std::vector<std::pair<std::string, std::string>> headers;
  bool status_line = true;
  while (!raw.empty()) {
    const size_t end = raw.find('\n');
    std::string_view line = raw.substr(0, end);
    raw = end == std::string_view::npos ? std::string_view() : raw.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // exchange is true only for the first line, which is skipped as the status line whatever it
    // holds.
    if (std::exchange(status_line, false)) continue;
    const size_t colon = line.find(':');
    // Lines without a colon, including the blank line that ends a block, are dropped.
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trim(line.substr(0, colon));
    if (name.empty()) continue;
    // The value keeps everything after the first colon, so "Host: a:80" gives "a:80".
    headers.emplace_back(std::string(name), std::string(Trim(line.substr(colon + 1))));
  }
  return headers;
}

std::pair<std::string, std::string> SplitContentType(std::string_view value) {
  const size_t semicolon = value.find(';');
  std::string mime = Lower(Trim(value.substr(0, semicolon)));
  std::string charset;
  if (semicolon != std::string_view::npos) {
    charset = Lower(ParameterValue(value.substr(semicolon + 1), "charset"));
  }
  return {std::move(mime), std::move(charset)};
}

std::pair<std::string, std::string> ParseAuthChallenge(std::string_view value) {
  value = Trim(value);
  const size_t end = value.find_first_of(" \t,");
  std::string scheme = Lower(value.substr(0, end));
  std::string realm;
  // The realm is searched only after the scheme token: "Basic realm=x" searches " realm=x", where
  // the blank before realm marks a word start.
  if (end != std::string_view::npos) realm = ParameterValue(value.substr(end), "realm");
  return {std::move(scheme), std::move(realm)};
}

}  // namespace cef_internal
