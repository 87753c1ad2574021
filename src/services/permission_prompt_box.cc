/*
 * Shows a permission question in a modal Windows yes/no box that defaults to No.
 */
#include "services/permission_prompt_box.h"

int AskWithMessageBox(HWND owner, const std::wstring& text) {
  return MessageBoxW(owner, text.c_str(), kPermissionPromptTitle,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}
