/*
 * Pins the geometry functions to exact pixels: DPI rounding per term, the rounded card's hit test
 * at each edge and corner, the exclusive button edges, the list's scroll range and thumb, the
 * wheel steps and the frames of the opening animation.
 */
#include "popover/popover_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(PopoverGeometryTest, ScalesEachDipValueByItself) {
  // 360 x 420 DIP at 144 DPI.
  EXPECT_EQ(ScaleDip(360, 144), 540);
  EXPECT_EQ(ScaleDip(420, 144), 630);
  const PixelRect card = CardRect(540, 630, 144);
  EXPECT_EQ(card.left, 8);  // 7.5 rounds up
  EXPECT_EQ(card.top, 8);
  EXPECT_EQ(card.right, 532);
  EXPECT_EQ(card.bottom, 619);  // 630 - 11
  const PixelRect close = CloseButtonRect(540, 144);
  EXPECT_EQ(close.left, 540 - 27 - 45);
  EXPECT_EQ(close.right, 540 - 27);
  EXPECT_EQ(close.top, 23);  // 22.5 rounds up
  EXPECT_EQ(close.bottom, 68);
  const PixelRect action = ActionButtonRect(540, 144);
  EXPECT_EQ(action.left, 540 - 27 - 45 - 147);
  EXPECT_EQ(action.right, 540 - 27 - 45 - 12);
}

TEST(PopoverGeometryTest, TheCardIsHitInsideItsRoundedOutlineOnly) {
  // 320 x 100 at 96 DPI: the card is x 5..314, y 5..92, radius 29 in action
  // mode and 30 in list mode.
  struct Case {
    int x;
    int y;
    bool action_mode;
    bool inside;
  };
  // In action mode (14,14) lies 20 px from the corner centre (34,34) on each axis, and 800 <= 841.
  // (13,13) lies 21 px off on each axis, and 882 > 841.
  const Case cases[] = {
      {160, 50, true, true},
      {5, 50, true, true},
      {4, 50, true, false},
      {314, 50, true, true},
      {315, 50, true, false},
      {160, 5, true, true},
      {160, 4, true, false},
      {160, 92, true, true},
      {160, 93, true, false},
      {0, 0, true, false},
      {319, 99, true, false},
      {7, 7, true, false},
      {34, 34, true, true},
      {14, 14, true, true},
      {13, 13, true, false},
      // Radius 29 in action mode, 30 in list mode.
      {6, 27, true, true},
      {6, 27, false, false},
      {312, 91, true, false},
      {300, 80, true, true},
      {34, 5, true, true},
      {-1, 50, true, false},
  };
  for (const Case& c : cases) {
    // (6,27) is inside only for radius 29, where 28² + 7² = 833 <= 841. With radius 30 the centre
    // is (35,35), and 29² + 8² = 905 > 900.
    EXPECT_EQ(IsInsideCard(c.x, c.y, 320, 100, 96, c.action_mode), c.inside)
        << c.x << "," << c.y << " action=" << c.action_mode;
  }
}

TEST(PopoverGeometryTest, ButtonRectanglesExcludeTheirRightAndBottomEdges) {
  const PixelRect close = CloseButtonRect(320, 96);  // x 272..302, y 15..45
  EXPECT_TRUE(close.Contains(272, 15));
  EXPECT_TRUE(close.Contains(301, 44));
  EXPECT_FALSE(close.Contains(302, 30));
  EXPECT_FALSE(close.Contains(280, 45));
  EXPECT_FALSE(close.Contains(271, 30));
}

TEST(PopoverGeometryTest, ThirteenRowsIn420DipScrollBy165Pixels) {
  // At 96 DPI the visible height is 420 - 88 - 17 = 315 and the content is 38 + 34 * 13 = 480,
  // which leaves 165 pixels to scroll.
  const ListMetrics list = MeasureList(420, 96, 13);
  EXPECT_EQ(list.top, 88);
  EXPECT_EQ(list.visibleHeight, 315);
  EXPECT_EQ(list.contentHeight, 480);
  EXPECT_EQ(list.maxScroll, 165);
  const ScrollThumb top = PlaceScrollThumb(list, 0, 96);
  ASSERT_TRUE(top.shown);
  EXPECT_NEAR(top.height, 315.0 * 315.0 / 480.0, 0.01);  // about 207
  EXPECT_FLOAT_EQ(top.top, 88);
  const ScrollThumb bottom = PlaceScrollThumb(list, 165, 96);
  // At full scroll the thumb's bottom meets the track's end at 88 + 315.
  EXPECT_NEAR(bottom.top + bottom.height, 88 + 315, 0.01);

  // 600 DIP leaves 495 visible pixels for 480 of content, so maxScroll is 0 and there is no thumb.
  // 50 DIP would give a negative height, which is held at 0.
  EXPECT_FALSE(PlaceScrollThumb(MeasureList(600, 96, 13), 0, 96).shown);  // nothing to scroll
  EXPECT_EQ(MeasureList(50, 96, 13).visibleHeight, 0);
}

TEST(PopoverGeometryTest, TheThumbIsLeftOutWhenTheTrackIsShorterThanIt) {
  // A visible height of 41 pixels cannot hold the 42-pixel thumb.
  EXPECT_FALSE(PlaceScrollThumb(MeasureList(88 + 17 + 41, 96, 13), 10, 96).shown);
  // With 42 visible pixels, 42 * 42 / 480 falls below the 42 DIP minimum, so the thumb fills the
  // whole track.
  const ScrollThumb fits = PlaceScrollThumb(MeasureList(88 + 17 + 42, 96, 13), 10, 96);
  EXPECT_TRUE(fits.shown);
  EXPECT_FLOAT_EQ(fits.height, 42);
}

TEST(PopoverGeometryTest, TheWheelScrolls42DipANotchWithinTheList) {
  struct Case {
    int scroll;
    int delta;
    int dpi;
    int expected;
  };
  const Case cases[] = {
      {0, -120, 96, 42},                      // toward the user: down
      {42, 120, 96, 0},     {0, 120, 96, 0},  // at the top already
      {150, -120, 96, 165}, {0, -1200, 96, 165}, {100, -60, 96, 121},
      {0, -120, 144, 63},   {0, 0, 96, 0},
  };
  // At 96 DPI a notch is 42 px and half a notch is 21 (100 + 21 = 121). At 144 DPI a notch is 63.
  // A turn of -1200 runs past the end and stops at 165.
  for (const Case& c : cases) {
    EXPECT_EQ(ScrollAfterWheel(c.scroll, 165, c.delta, c.dpi), c.expected)
        << c.scroll << " " << c.delta << " @" << c.dpi;
  }
  // With nothing to scroll, any turn leaves 0.
  EXPECT_EQ(ScrollAfterWheel(0, 0, -120, 96), 0);
}

TEST(PopoverGeometryTest, TheOpeningFadesInAndSlidesDownOver180Ms) {
  struct Case {
    uint64_t elapsed;
    int dpi;
    int alpha;
    int offset;
    bool done;
  };
  // At 90 ms t is 0.5, so alpha is 223 and 0.875 of the 7 px slide is done, leaving 1 px. At 179
  // ms the values already round to their end, but done waits for 180 ms.
  const Case cases[] = {
      {0, 96, 0, 7, false},     {0, 144, 0, 11, false},  // 10.5 rounds up
      {90, 96, 223, 1, false},                           // eased 0.875
      {179, 96, 255, 0, false}, {180, 96, 255, 0, true}, {5000, 144, 255, 0, true},
  };
  for (const Case& c : cases) {
    const AnimationFrame frame = OpenAnimationFrame(c.elapsed, c.dpi);
    EXPECT_EQ(frame.alpha, c.alpha) << c.elapsed;
    EXPECT_EQ(frame.offset, c.offset) << c.elapsed;
    EXPECT_EQ(frame.done, c.done) << c.elapsed;
  }
}

}  // namespace
