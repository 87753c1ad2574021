/*
 * Runs the runtime's modal boxes: a plain message box, and an input box whose dialog template is
 * assembled in memory and run by DialogBoxIndirectParamW. The input box's procedure keeps a
 * pointer to the caller's InputBoxState in the dialog's user data, fills the field with the
 * default text and copies the text back on OK. Each box reports itself to native_ui::WillShow
 * before its modal loop starts.
 */
#include "src/native_dialogs.h"

#include <vector>

#include "include/internal/cef_string.h"
#include "src/native_ui_answers.h"

namespace {

// Ordinal class values, written after the 0xFFFF marker in each item as the template format takes
// them.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr int kFieldId = 100;

// An in-memory dialog template (DLGTEMPLATE and its items, in dialog units).
class DialogTemplate {
 public:
  DialogTemplate(const std::wstring& title, short width, short height) {
    DLGTEMPLATE header{};
    header.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    header.cx = width;
    header.cy = height;
    Append(&header, sizeof(header));
    Word(0);  // no menu
    Word(0);  // the default class
    Text(title);
    Word(8);  // font size
    Text(L"MS Shell Dlg");
  }

  void AddItem(WORD window_class, int id, DWORD style, short x, short y, short width,
               short height, const std::wstring& text) {
    // Each DLGITEMTEMPLATE must start on a DWORD boundary, so padding follows the previous item's
    // variable-length text.
    Align();
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = width;
    item.cy = height;
    item.id = static_cast<WORD>(id);
    Append(&item, sizeof(item));
    Word(0xFFFF);
    Word(window_class);
    Text(text);
    Word(0);  // no creation data
    // The header is reached through data() each time because Append may have reallocated bytes_,
    // which would leave a kept pointer dangling.
    ++reinterpret_cast<DLGTEMPLATE*>(bytes_.data())->cdit;
  }

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void Append(const void* data, size_t size) {
    const auto* begin = static_cast<const BYTE*>(data);
    bytes_.insert(bytes_.end(), begin, begin + size);
  }
  void Word(WORD value) { Append(&value, sizeof(value)); }
  void Text(const std::wstring& text) { Append(text.c_str(), (text.size() + 1) * sizeof(wchar_t)); }
  void Align() {
    while (bytes_.size() % sizeof(DWORD)) bytes_.push_back(0);
  }

  std::vector<BYTE> bytes_;
};

struct InputBoxState {
  const std::wstring* default_text;
  std::wstring result;
};

INT_PTR CALLBACK InputBoxProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // The user data is still 0 until WM_INITDIALOG stores lparam, so state is null before then;
  // every path that reads it runs after that store.
  auto* state = reinterpret_cast<InputBoxState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      state = reinterpret_cast<InputBoxState*>(lparam);
      SetDlgItemTextW(dialog, kFieldId, state->default_text->c_str());
      SendDlgItemMessageW(dialog, kFieldId, EM_SETSEL, 0, -1);
      SetFocus(GetDlgItem(dialog, kFieldId));
      return FALSE;  // the focus is set
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        HWND field = GetDlgItem(dialog, kFieldId);
        // The buffer holds the length plus one for the NUL that GetWindowTextW writes; resizing to
        // the returned count drops it, so "abc" fills a 4-character buffer that is trimmed to 3.
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(field, text.data(), int(text.size()))));
        state->result = std::move(text);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

std::string Utf8(const std::wstring& text) { return CefString(text).ToString(); }

}  // namespace

bool ShowMessageBox(HWND owner, const std::wstring& title, const std::wstring& text,
                    bool can_cancel) {
  native_ui::WillShow({native_ui::Kind::kMessageBox, Utf8(title), Utf8(text), {}});
  // Cancel, Escape or a failed call (which returns 0) all give false.
  const UINT type = can_cancel ? MB_OKCANCEL | MB_ICONQUESTION : MB_OK | MB_ICONWARNING;
  return MessageBoxW(owner, text.c_str(), title.c_str(), type) == IDOK;
}

std::optional<std::wstring> ShowInputBox(HWND owner, const std::wstring& title,
                                         const std::wstring& text,
                                         const std::wstring& default_text) {
  // Dialog units: the 260-wide box holds a 244-wide label and field at x=8, with OK and Cancel
  // ending at 252 on the bottom row.
  DialogTemplate layout(title, 260, 92);
  layout.AddItem(kStaticClass, -1, SS_LEFT | SS_NOPREFIX, 8, 8, 244, 32, text);
  layout.AddItem(kEditClass, kFieldId, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 44, 244, 14,
                 L"");
  layout.AddItem(kButtonClass, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 148, 70, 50, 14, L"OK");
  layout.AddItem(kButtonClass, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 202, 70, 50, 14, L"Cancel");
  // state outlives the dialog because DialogBoxIndirectParamW returns only after the dialog has
  // ended, so the pointer in its user data is never used later.
  InputBoxState state{&default_text, {}};
  native_ui::WillShow({native_ui::Kind::kInputBox, Utf8(title), Utf8(text), {}});
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.get(), owner,
                                                 InputBoxProc, reinterpret_cast<LPARAM>(&state));
  if (result != IDOK) return std::nullopt;
  return state.result;
}
