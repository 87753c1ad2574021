#ifndef TAVRIN_SERVICES_PERMISSION_PROMPT_BOX_H_
#define TAVRIN_SERVICES_PERMISSION_PROMPT_BOX_H_

#include <windows.h>

#include <functional>
#include <string>

inline constexpr wchar_t kPermissionPromptTitle[] = L"Tavrin site izni";

// Asks the user a permission question owned by |owner| (may be null) and
// returns the box's result: IDYES, IDNO, another button, or 0 when no box
// could be shown. Tests answer in its place.
using PermissionAsker = std::function<int(HWND owner, const std::wstring& text)>;

// The question in a modal yes/no message box whose default button is No.
int AskWithMessageBox(HWND owner, const std::wstring& text);

#endif  // TAVRIN_SERVICES_PERMISSION_PROMPT_BOX_H_
