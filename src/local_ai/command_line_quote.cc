/*
 * Wraps an argument in quotes, doubles each backslash run that comes before a quote (the closing
 * one included) and escapes each inner quote.
 */
#include "local_ai/command_line_quote.h"

std::wstring QuoteCommandLineArg(std::wstring_view argument) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes only escape when a quote follows them.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    quoted.push_back(c);
    backslashes = 0;
  }
  // Two trailing backslashes become four here, so the closing quote that follows is not escaped.
  quoted.append(2 * backslashes, L'\\');
  quoted.push_back(L'"');
  return quoted;
}
