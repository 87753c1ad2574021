#ifndef TAVRIN_BROWSER_SHELL_OPEN_H_
#define TAVRIN_BROWSER_SHELL_OPEN_H_

#include <functional>
#include <string>

// Opens |file| (a document, a folder or a program given |parameters|) as
// the shell's "open" verb does, in a normal window. True when the shell
// reports success.
using ShellOpener = std::function<bool(const std::wstring& file, const std::wstring& parameters)>;

// The real one: ShellExecuteW without an owner window or working folder;
// empty |parameters| pass none.
bool ShellOpenNormal(const std::wstring& file, const std::wstring& parameters);

// |text| in double quotes, so the shell reads a path with blanks or commas
// as one parameter.
std::wstring QuoteShellParameter(const std::wstring& text);

#endif  // TAVRIN_BROWSER_SHELL_OPEN_H_
