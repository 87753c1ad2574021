#ifndef CEF_SRC_ENGINE_PAGE_WINDOW_PICTURES_H_
#define CEF_SRC_ENGINE_PAGE_WINDOW_PICTURES_H_

#include <memory>

namespace engine {

struct WindowPicture;

// Which picture of a page's engine window is shown (pixel path), across the
// dialogs the engine draws over the page itself.
//
// The headful engine draws its own box for a page's alert, confirm, prompt
// or leave prompt, with a dark scrim over the page, into the page's window,
// while the runtime asks the user with a box of its own. So while a dialog
// is open the page shows the picture it had before it; the page's renderer
// waits for the answer meanwhile and draws nothing new.
//
// The engine reports the dialog before it draws it, but its pictures come
// another way than its messages and may overtake the report. A picture is
// known to be from before any dialog once a fence (a command the engine
// answers at once, in order with the page's events) sent after the picture
// came is answered with no dialog reported before the answer: the held
// picture is the newest such one.
//
// The engine also takes its box off the page only after it reports the
// dialog closed (a picture with the box may come tens of milliseconds after
// the report), so no message tells when the page's picture is free of it:
// once the dialog has closed, the newest picture that came after the
// answer was sent is shown, else the held one until the next; the engine's
// picture without the box comes after any with it.
//
// UI thread.
class PageWindowPictures {
 public:
  using Picture = std::shared_ptr<const WindowPicture>;

  // The shown picture: the newest, or the held one while a dialog is open
  // or has just closed (null before any).
  const Picture& shown() const { return showing_ ? newest_ : held_; }

  // A new picture of the window.
  void Add(Picture picture);
  // Whether a picture waits for a fence to be sent.
  bool WantsFence() const { return uncovered_ != nullptr; }
  // Fence number |fence| was sent, or answered (numbers grow, and the
  // engine answers in order).
  void FenceSent(int fence);
  void FenceAnswered(int fence);

  // The engine reported a dialog of the page; the runtime sent its answer;
  // the engine reported the dialog closed.
  void DialogOpened();
  void DialogAnswered();
  void DialogClosed();

 private:
  struct Fenced {
    int fence = 0;
    Picture picture;
  };

  bool showing_ = true;    // no dialog open
  bool answered_ = false;  // the open dialog's answer was sent
  Picture newest_;
  Picture held_;          // shown while a dialog is open
  Picture after_answer_;  // the newest picture since the answer was sent
  // The newest picture known to be from before any dialog; the newest that
  // came since the last fence was sent; and two whose fences are on their
  // way (the oldest and the newest: the ones between would only be
  // vouched for before the newest is).
  Picture confirmed_;
  Picture uncovered_;
  Fenced oldest_fenced_;
  Fenced newest_fenced_;
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_PAGE_WINDOW_PICTURES_H_
