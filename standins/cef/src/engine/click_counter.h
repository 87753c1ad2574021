#ifndef CEF_SRC_ENGINE_CLICK_COUNTER_H_
#define CEF_SRC_ENGINE_CLICK_COUNTER_H_

#include <windows.h>

namespace engine {

// How close in time and place a press must follow the one before to count
// with it, as the system's double-click settings say.
struct ClickSlop {
  DWORD time_ms;  // GetDoubleClickTime
  int width;      // SM_CXDOUBLECLK, a rectangle centred on the press before
  int height;     // SM_CYDOUBLECLK
};

// Counts a button's presses that follow each other quickly and close
// together: 1 for a click, 2 for a double click, 3 for a triple click (a
// paragraph) and for any quick press after it. Windows only tells of double
// clicks; the engine selects a word at 2 and a paragraph at 3.
class ClickCounter {
 public:
  // The count of a press of |button| at |point| at |time_ms| (the message's
  // time, which may wrap).
  int OnPress(int button, POINT point, DWORD time_ms, const ClickSlop& slop);

 private:
  int button_ = -1;
  POINT point_{};
  DWORD time_ms_ = 0;
  int count_ = 0;
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_CLICK_COUNTER_H_
