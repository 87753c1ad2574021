#include "src/native_ui_answers.h"

#include <windows.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "include/internal/cef_string.h"
#include "src/recent_records.h"

namespace native_ui {

namespace {

// Menus answer MN_GETHMENU with their HMENU.
constexpr UINT kGetMenuHandle = 0x01E1;
// The file name field of the open and save dialogs.
constexpr int kFileNameField = 0x47c;
// The window is looked for every kPollMs, for at most kPollLimit tries.
constexpr int kPollMs = 20;
constexpr int kPollLimit = 3000;

std::deque<Answer>& Queued() {
  static std::deque<Answer> queued;
  return queued;
}

RecentRecords<cef_test::ShownNativeUi>& Shown() {
  static RecentRecords<cef_test::ShownNativeUi> shown;
  return shown;
}

// A visible top-level window of class |window_class| on this thread.
HWND ThreadWindow(const wchar_t* window_class) {
  struct Search {
    const wchar_t* window_class;
    HWND found;
  } search{window_class, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* wanted = reinterpret_cast<Search*>(data);
        wchar_t name[32] = {};
        GetClassNameW(window, name, 32);
        if (wcscmp(name, wanted->window_class) != 0 || !IsWindowVisible(window) ||
            !IsWindowEnabled(window)) {
          return TRUE;
        }
        wanted->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void Click(HWND dialog, int id) {
  if (HWND button = GetDlgItem(dialog, id)) PostMessageW(button, BM_CLICK, 0, 0);
}

// One answer being given: which step of it comes next.
struct Work {
  Answer answer;
  int polls = 0;
  int step = 0;
  // A menu key on its way: the highlight it was sent from.
  std::optional<int> key_sent_at;
  // The menu was told to end: it is answered once it is gone.
  bool menu_told = false;
};

// Moves the menu's highlight to the answer's item with the arrow keys, one
// key at a time (the next once the menu has moved), and takes it with Enter;
// a menu without that item as an enabled command is closed. True once the
// menu is gone: a menu can be on screen before its loop takes input, and an
// end that comes before that is lost, so the menu is told to end again (a
// key waits in the queue, and is sent once).
bool AnswerMenu(Work& work) {
  HWND window = ThreadWindow(L"#32768");
  if (!window) return work.menu_told;
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(window, kGetMenuHandle, 0, 0));
  const int count = GetMenuItemCount(menu);
  int wanted = -1;
  int lit = -1;
  for (int i = 0; i < count; ++i) {
    const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
    if (state & MF_HILITE) lit = i;
    if (work.answer.command_id != 0 &&
        GetMenuItemID(menu, i) == static_cast<UINT>(work.answer.command_id) &&
        !(state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP))) {
      wanted = i;
    }
  }
  if (wanted < 0) {
    EndMenu();
    work.menu_told = true;
    return false;
  }
  if (work.menu_told) return false;            // Enter is on its way
  if (work.key_sent_at == lit) return false;  // the menu has not moved yet
  if (lit == wanted) {
    PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
    work.menu_told = true;
    return false;
  }
  work.key_sent_at = lit;
  PostMessageW(window, WM_KEYDOWN, VK_DOWN, 0);
  return false;
}

bool AnswerBox(Work& work) {
  HWND dialog = ThreadWindow(L"#32770");
  if (!dialog) return false;
  if (work.answer.kind == Kind::kInputBox && work.answer.accept) {
    SetWindowTextW(FindWindowExW(dialog, nullptr, L"Edit", nullptr), work.answer.text.c_str());
  }
  const bool has_cancel = GetDlgItem(dialog, IDCANCEL) != nullptr;
  Click(dialog, work.answer.accept || !has_cancel ? IDOK : IDCANCEL);
  return true;
}

// One file: its whole path. Several: their folder first, then their names
// in quotes, as a user types them.
bool AnswerFileDialog(Work& work) {
  HWND dialog = ThreadWindow(L"#32770");
  if (!dialog) return false;
  const std::vector<std::wstring>& paths = work.answer.paths;
  if (paths.empty()) {
    Click(dialog, IDCANCEL);
    return true;
  }
  if (paths.size() == 1) {
    SetDlgItemTextW(dialog, kFileNameField, paths.front().c_str());
    Click(dialog, IDOK);
    return true;
  }
  if (work.step++ == 0) {
    const std::wstring& first = paths.front();
    SetDlgItemTextW(dialog, kFileNameField, first.substr(0, first.find_last_of(L'\\') + 1).c_str());
    Click(dialog, IDOK);
    return false;
  }
  std::wstring names;
  for (const std::wstring& path : paths) {
    names += L"\"" + path.substr(path.find_last_of(L'\\') + 1) + L"\" ";
  }
  SetDlgItemTextW(dialog, kFileNameField, names.c_str());
  Click(dialog, IDOK);
  return true;
}

bool Step(Work& work) {
  switch (work.answer.kind) {
    case Kind::kMenu:
      return AnswerMenu(work);
    case Kind::kMessageBox:
    case Kind::kInputBox:
      return AnswerBox(work);
    case Kind::kFileDialog:
      return AnswerFileDialog(work);
  }
  return true;
}

// Answers being given, by the id of the thread timer that polls for them.
// A timer rather than a task: the UI's modal loop dispatches its messages
// whatever the runtime's task queue is waiting for.
std::map<UINT_PTR, std::shared_ptr<Work>>& Polling() {
  static std::map<UINT_PTR, std::shared_ptr<Work>> polling;
  return polling;
}

void CALLBACK Poll(HWND, UINT, UINT_PTR timer, DWORD) {
  auto found = Polling().find(timer);
  if (found == Polling().end()) return;
  std::shared_ptr<Work> work = found->second;
  bool done = Step(*work);
  if (!done && ++work->polls >= kPollLimit) {
    // An answer that could not be given closes the UI, so that a test
    // fails instead of waiting for a person.
    if (work->answer.kind == Kind::kMenu) {
      EndMenu();
    } else if (HWND dialog = ThreadWindow(L"#32770")) {
      Click(dialog, IDCANCEL);
    }
    done = true;
  }
  if (!done) return;
  KillTimer(nullptr, timer);
  Polling().erase(timer);
}

}  // namespace

void QueueAnswer(Answer answer) { Queued().push_back(std::move(answer)); }

void WillShow(cef_test::ShownNativeUi shown) {
  const Kind kind = shown.kind;
  Shown().Add(std::move(shown));
  auto found = std::find_if(Queued().begin(), Queued().end(),
                            [kind](const Answer& answer) { return answer.kind == kind; });
  if (found == Queued().end()) return;
  auto work = std::make_shared<Work>();
  work->answer = std::move(*found);
  Queued().erase(found);
  if (UINT_PTR timer = SetTimer(nullptr, 0, kPollMs, Poll)) Polling().emplace(timer, std::move(work));
}

void Forget() {
  for (const auto& [timer, work] : Polling()) KillTimer(nullptr, timer);
  Polling().clear();
  Queued().clear();
  Shown() = {};
}

}  // namespace native_ui

namespace cef_test {

void AnswerNextMenu(int command_id) {
  native_ui::QueueAnswer({NativeUiKind::kMenu, command_id != 0, command_id, {}, {}});
}

void AnswerNextMessageBox(bool accept) {
  native_ui::QueueAnswer({NativeUiKind::kMessageBox, accept, 0, {}, {}});
}

void AnswerNextInputBox(std::optional<std::string> text) {
  native_ui::QueueAnswer({NativeUiKind::kInputBox, text.has_value(), 0,
                          CefString(text.value_or("")).ToWString(), {}});
}

void AnswerNextFileDialog(std::vector<std::string> paths) {
  std::vector<std::wstring> wide;
  for (const std::string& path : paths) wide.push_back(CefString(path).ToWString());
  native_ui::QueueAnswer({NativeUiKind::kFileDialog, !wide.empty(), 0, {}, std::move(wide)});
}

std::vector<ShownNativeUi> GetShownNativeUi() { return native_ui::Shown().ToVector(); }

}  // namespace cef_test
