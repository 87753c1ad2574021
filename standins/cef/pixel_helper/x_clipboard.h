#ifndef CEF_PIXEL_HELPER_X_CLIPBOARD_H_
#define CEF_PIXEL_HELPER_X_CLIPBOARD_H_

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>

#include "pixel_file_writer.h"
#include "x_resources.h"

namespace pixel_helper {

// The engine's clipboard (the CLIPBOARD selection of its X display) made one
// with the system's, as text, through the pixel file's clipboard areas:
// - when the selection gets an owner other than this (the engine copied),
//   XFixes tells of it, and its text (UTF8_STRING) is asked for and
//   published in the engine's area; an owner without text, or with text
//   longer than the area holds, is published as no text;
// - a new copy in the system's area makes this the selection's owner,
//   serving that text to whoever asks (the engine pasting); a copy with no
//   text leaves the selection without an owner, so nothing is pasted.
// The selection this takes is never reported as the engine's copy.
class XClipboard {
 public:
  // |xfixes_event| is the display's first XFixes event number.
  XClipboard(Display* display, int xfixes_event, PixelFileWriter& file);
  XClipboard(const XClipboard&) = delete;
  XClipboard& operator=(const XClipboard&) = delete;

  // Handles |event| when it is about the clipboard; false when it is not.
  bool Handle(const XEvent& event);
  // Takes the system's newest copy, when there is one not taken yet.
  void FollowSystem();

 private:
  void OnOwnerChanged(Window owner, Time when);
  void OnTextArrived(const XSelectionEvent& event);
  void Serve(const XSelectionRequestEvent& request);
  // Whether |request| is answered; writes the answer into its requestor's
  // |property|.
  bool Answer(const XSelectionRequestEvent& request, Atom property);
  // The server's time now, for owning the selection (ICCCM asks for a real
  // time, not CurrentTime).
  Time ServerTime();

  Display* display_;
  const int xfixes_event_;
  PixelFileWriter& file_;
  HiddenWindow window_;
  const Atom clipboard_, targets_, timestamp_, utf8_string_, text_plain_, text_plain_utf8_,
      incr_, arrival_;
  // When the engine's newest copy was made: text asked for an older one is
  // not published.
  Time engine_copied_at_ = CurrentTime;
  // The system's text this serves while it owns the selection, and since when.
  std::optional<std::string> served_;
  Time owned_since_ = CurrentTime;
  std::uint32_t system_taken_ = 0;  // the system's copy last taken
};

}  // namespace pixel_helper

#endif  // CEF_PIXEL_HELPER_X_CLIPBOARD_H_
