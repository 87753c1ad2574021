#ifndef CEF_SRC_ENGINE_WINDOW_PLACES_H_
#define CEF_SRC_ENGINE_WINDOW_PLACES_H_

#include <windows.h>

namespace engine {

// The places of pages' windows on the engine's screen, in its DIP: a page's
// window is known by its place, so each has one of its own. They are two DIP
// apart, so that at any device scale of at least 1 their pixels differ by
// more than the engine's rounding, and lie in a grid in the screen's corner,
// so that a window of the display's size fits on the screen beside any of
// them (the screen takes memory by its size). Every window lies on the
// screen, where the engine places a page's popups as it would on a real
// display.
inline constexpr int kWindowPlaces = 500;

// The place of the |number|th window; places repeat after kWindowPlaces.
POINT WindowPlace(int number);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_WINDOW_PLACES_H_
