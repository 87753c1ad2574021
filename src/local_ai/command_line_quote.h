#ifndef TAVRIN_LOCAL_AI_COMMAND_LINE_QUOTE_H_
#define TAVRIN_LOCAL_AI_COMMAND_LINE_QUOTE_H_

#include <string>
#include <string_view>

// Quotes one argument so that the standard Windows command-line splitting
// (CommandLineToArgvW, the C runtime) gives it back unchanged. Every argument
// is quoted, an empty one as "".
std::wstring QuoteCommandLineArg(std::wstring_view argument);

#endif  // TAVRIN_LOCAL_AI_COMMAND_LINE_QUOTE_H_
