#ifndef CEF_SRC_ENGINE_CLIPBOARD_BRIDGE_H_
#define CEF_SRC_ENGINE_CLIPBOARD_BRIDGE_H_

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "src/win_handles.h"

namespace engine {

// The system's clipboard made one with the headful engine's, as text: the
// engine's copies are put on the system's clipboard, and the system
// clipboard's text, whenever another window changes it, is handed on for the
// engine to paste. What this put there itself is not handed back. UI thread.
class ClipboardBridge {
 public:
  // |publish| gets the system clipboard's text (UTF-8; nothing when it holds
  // none): now, and after every change that another window makes.
  using Publish = std::function<void(std::optional<std::string_view> text)>;
  explicit ClipboardBridge(Publish publish);
  ~ClipboardBridge();
  ClipboardBridge(const ClipboardBridge&) = delete;
  ClipboardBridge& operator=(const ClipboardBridge&) = delete;

  // Puts the engine's copy on the system's clipboard: its text, or, when
  // it holds none, an empty clipboard.
  void OnEngineCopy(const std::optional<std::string>& text);

 private:
  // A window's registration as a clipboard format listener
  // (WM_CLIPBOARDUPDATE).
  class FormatListener {
   public:
    explicit FormatListener(HWND window);
    ~FormatListener();
    FormatListener(const FormatListener&) = delete;
    FormatListener& operator=(const FormatListener&) = delete;

   private:
    HWND window_;
    bool added_;
  };
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void OnClipboardChanged();
  void PutEngineCopy();
  // Tries again soon what found the clipboard held open by another window
  // (clipboard managers open it for a moment after each change).
  void RetrySoon(UINT_PTR which, int* attempts);

  const Publish publish_;
  UniqueWindow window_;  // message-only
  FormatListener listener_;
  std::optional<DWORD> handled_;  // the clipboard's sequence number last handed on
  // The engine's copy not yet put on the clipboard (its text, or none).
  bool copy_waiting_ = false;
  std::optional<std::wstring> engine_copy_;
  int read_attempts_ = 0;
  int put_attempts_ = 0;
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_CLIPBOARD_BRIDGE_H_
