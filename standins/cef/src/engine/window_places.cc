/*
 * Maps a window's number to a point in a grid spaced 2 DIP apart. For example, number 27 is column
 * 2, row 1, giving (12, 6).
 */
#include "src/engine/window_places.h"

namespace engine {
namespace {

constexpr int kFirstLeft = 8;
constexpr int kFirstTop = 4;
constexpr int kColumns = 25;  // by kWindowPlaces / kColumns rows
constexpr int kApart = 2;

}  // namespace

POINT WindowPlace(int number) {
  const int place = number % kWindowPlaces;
  return POINT{kFirstLeft + kApart * (place % kColumns), kFirstTop + kApart * (place / kColumns)};
}

}  // namespace engine
