/*
 * Checks the popover renderer and its helpers against real GDI+ output. The parameterized fixture
 * starts GDI+ and renders built content into a PopoverSurface, at the system dpi and at 144. Tests
 * then sample single pixels against palette colours, judging shapes and text by where colour
 * appears rather than by comparing whole images. Separate tests cover surface resizing, font
 * fallback, rounded-rectangle paths and one-line text measuring.
 */
#include "popover/popover_render.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "popover/downloads_content.h"
#include "popover/gdiplus_owners.h"
#include "popover/popover_canvas.h"
#include "popover/popover_geometry.h"
#include "popover/popover_palette.h"
#include "popover/popover_surface.h"
#include "popover/site_info_content.h"

namespace {

// ARGB keeps alpha in the top byte.
uint32_t Alpha(uint32_t pixel) { return pixel >> 24; }

PopoverContent SiteInfo(bool dark) {
  SiteInfoFacts facts;
  facts.url = "https://example.com/a/long/path?query=1";
  facts.title = "Örnek sayfa";
  facts.created = true;
  facts.secureConnection = true;
  facts.sslVersion = SSL_CONNECTION_VERSION_TLS1_3;
  return BuildSiteInfoContent(facts, false, dark);
}

// One download named |name|. The tests below draw this content in action mode, using its button
// and detail line.
PopoverContent Downloads(bool dark, const std::string& name = "rapor.pdf") {
  DownloadMap downloads;
  downloads[1].fileName = name;
  return BuildDownloadsContent(downloads, true, dark);
}

// Renders at the DPI of the parameter; 0 stands for the DPI that the system
// reports.
class PopoverRenderTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gdiplus_.IsStarted());
    // A parameter of 0 reads the system dpi at run time, so the suite also covers the machine's
    // own scaling.
    dpi_ = GetParam() ? GetParam() : static_cast<int>(GetDpiForSystem());
  }

  int s(int dip) const { return ScaleDip(dip, dpi_); }

  // Draws |content| into a surface of |width| x |height| DIP.
  void Render(const PopoverContent& content, int width, int height, PopoverDrawState state = {}) {
    // Sizes are given in DIP and scaled here, so each test's numbers hold at every dpi.
    ASSERT_TRUE(surface_.Resize(s(width), s(height)));
    state.dpi = dpi_;
    // The state is kept in the fixture so tests can read the maxScroll and clamped offset that
    // RenderPopover writes back.
    state_ = state;
    RenderPopover(surface_.pixels(), surface_.width(), surface_.height(), content, state_);
  }

  // Pixels are stored row-major and top-down, with width() pixels per row.
  uint32_t At(int x, int y) const { return surface_.pixels()[y * surface_.width() + x]; }
  int W() const { return surface_.width(); }
  int H() const { return surface_.height(); }

  ScopedGdiplus gdiplus_;
  int dpi_ = 96;
  PopoverSurface surface_;
  PopoverDrawState state_;
};

TEST_P(PopoverRenderTest, CardShadowAndCornersInBothModesAndPalettes) {
  struct Case {
    const char* name;
    PopoverContent content;
    int height;
  };
  for (bool dark : {false, true}) {
    const Case cases[] = {{"site-info", SiteInfo(dark), 420}, {"downloads", Downloads(dark), 120}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dark ? " dark" : " light"));
      Render(c.content, 360, c.height);
      // CardRect from the geometry helpers must agree with where Paint puts the card.
      const PixelRect card = CardRect(W(), H(), dpi_);
      // Inside the card, left of every text.
      EXPECT_EQ(At(s(10), H() / 2), PaletteFor(dark).cardFill);
      // The window's corner and the corner cut out of the card.
      EXPECT_EQ(At(0, 0), 0u);
      // 2 px inside the card's top-left corner lies outside the rounded edge, so the pixel stays
      // transparent.
      EXPECT_EQ(At(card.left + s(2), card.top + s(2)), 0u);
      EXPECT_EQ(At(W() - 1, H() - 1), 0u);
      // Just under the card: a faint black shadow.
      const uint32_t shadow = At(W() / 2, card.bottom + 1);
      EXPECT_GT(Alpha(shadow), 0u);
      EXPECT_LT(Alpha(shadow), 64u);
      EXPECT_EQ(shadow & 0xFFFFFF, 0u);
    }
  }
}

TEST_P(PopoverRenderTest, TheListScrollsAndTheActionModeDoesNot) {
  Render(SiteInfo(false), 360, 420, {.scrollOffset = 100000});
  // 13 is the number of rows the site-info content is expected to hold.
  const int max_scroll = MeasureList(s(420), dpi_, 13).maxScroll;
  EXPECT_GT(max_scroll, 0);
  EXPECT_EQ(state_.maxScroll, max_scroll);
  EXPECT_EQ(state_.scrollOffset, max_scroll);  // clamped
  // Samples the thumb's column, which spans W - 10 to W - 6 DIP, near the track's top. With the
  // offset at its maximum the thumb is lower down, so card fill shows here.
  const uint32_t thumb_at_bottom = At(W() - s(8), s(88) + s(4));

  Render(SiteInfo(false), 360, 420, {.scrollOffset = -5});
  EXPECT_EQ(state_.scrollOffset, 0);
  // The thumb lies at the top of the track now, over the card before.
  EXPECT_NE(At(W() - s(8), s(88) + s(4)), thumb_at_bottom);
  EXPECT_EQ(thumb_at_bottom, PaletteFor(false).cardFill);

  // Action mode overrides the stale values passed in and reports no scroll.
  Render(Downloads(false), 360, 120, {.scrollOffset = 40, .maxScroll = 90});
  EXPECT_EQ(state_.maxScroll, 0);
  EXPECT_EQ(state_.scrollOffset, 0);
}

TEST_P(PopoverRenderTest, HoverChangesTheButtons) {
  const PixelRect close = CloseButtonRect(s(360), dpi_);
  const PixelRect action = ActionButtonRect(s(360), dpi_);
  // Away from the cross and from the button's label.
  const POINT in_close{close.left + s(5), close.top + s(15)};
  const POINT in_action{action.left + s(4), action.top + s(15)};

  Render(Downloads(false), 360, 120);
  const uint32_t close_plain = At(in_close.x, in_close.y);
  const uint32_t action_plain = At(in_action.x, in_action.y);
  // Unhovered, the close button has no fill of its own, while the action button always has one.
  EXPECT_EQ(close_plain, PaletteFor(false).cardFill);
  EXPECT_NE(action_plain, PaletteFor(false).cardFill);

  Render(Downloads(false), 360, 120, {.closeHovered = true});
  // Each hover flag changes only its own button.
  EXPECT_NE(At(in_close.x, in_close.y), close_plain);
  EXPECT_EQ(At(in_action.x, in_action.y), action_plain);

  Render(Downloads(false), 360, 120, {.actionHovered = true});
  EXPECT_EQ(At(in_close.x, in_close.y), close_plain);
  EXPECT_NE(At(in_action.x, in_action.y), action_plain);
}

TEST_P(PopoverRenderTest, TextIsDrawnAndALongNameStopsAtItsBox) {
  // A name of over 400 characters cannot fit the detail box.
  Render(Downloads(false, std::string(400, 'W') + ".zip"), 360, 120);
  const uint32_t fill = PaletteFor(false).cardFill;
  int title_pixels = 0;
  for (int y = s(19); y < s(19) + s(25); ++y) {
    for (int x = s(20); x < s(120); ++x) title_pixels += At(x, y) != fill;
  }
  EXPECT_GT(title_pixels, 0);
  int detail_pixels = 0;
  int beyond_box = 0;
  for (int y = s(68); y < s(68) + s(23); ++y) {
    for (int x = s(20); x < W() - s(20); ++x) detail_pixels += At(x, y) != fill;
    // The band from 1 DIP past the box's right edge toward the shadow must stay plain card fill,
    // which shows the text was cut at its box.
    for (int x = W() - s(20) + s(1); x < W() - s(8); ++x) beyond_box += At(x, y) != fill;
  }
  EXPECT_GT(detail_pixels, 0);
  EXPECT_EQ(beyond_box, 0);
}

TEST_P(PopoverRenderTest, NoThumbWhenTheTrackIsShorterThanTheThumb) {
  // A visible list 30 DIP high holds no 42-DIP thumb; there is still much
  // to scroll.
  const int height = 88 + 17 + 30;
  Render(SiteInfo(false), 360, height);
  ASSERT_GT(state_.maxScroll, 0);
  // At the top of the track, where the thumb would start; lower down the
  // card's rounded corner begins.
  EXPECT_EQ(At(W() - s(8), s(92)), PaletteFor(false).cardFill);
}

TEST_P(PopoverRenderTest, RepeatedRendersLeaveNoGdiOrUserObjects) {
  // Under Wine the counts are always 0; they count only where the system
  // keeps them.
  HANDLE process = GetCurrentProcess();
  // A brush created here shows whether this system counts GDI objects at all; if even the brush
  // reads 0, the comparison below would prove nothing.
  HGDIOBJ probe = CreateSolidBrush(RGB(1, 2, 3));
  const DWORD with_probe = GetGuiResources(process, GR_GDIOBJECTS);
  DeleteObject(probe);
  if (with_probe == 0) GTEST_SKIP() << "GetGuiResources counts nothing on this system";

  // The baseline is taken after one render, so only growth across the repeated renders counts.
  Render(SiteInfo(true), 360, 420);
  const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
  const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
  // The loop alternates modes, palettes, hover and scroll offsets to run each drawing path. Any
  // object leaked per render would raise the counts.
  for (int i = 0; i < 100; ++i) {
    Render(i % 2 ? SiteInfo(true) : Downloads(false), 360, 420,
           {.closeHovered = i % 3 == 0, .scrollOffset = i});
  }
  EXPECT_EQ(GetGuiResources(process, GR_GDIOBJECTS), gdi);
  EXPECT_EQ(GetGuiResources(process, GR_USEROBJECTS), user);
}

// The tests are named SystemDpi and Dpi144.
INSTANTIATE_TEST_SUITE_P(Dpi, PopoverRenderTest, testing::Values(0, 144),
                         [](const testing::TestParamInfo<int>& param) {
                           return param.param ? "Dpi" + std::to_string(param.param)
                                              : std::string("SystemDpi");
                         });

TEST(PopoverSurfaceTest, ANewSizeReleasesTheOldBitmapAndContext) {
  PopoverSurface surface;
  ASSERT_TRUE(surface.Resize(40, 30));
  HDC first_dc = surface.dc();
  HGDIOBJ first_bitmap = GetCurrentObject(first_dc, OBJ_BITMAP);
  ASSERT_EQ(GetObjectType(first_bitmap), static_cast<DWORD>(OBJ_BITMAP));
  BITMAP info{};
  ASSERT_TRUE(GetObjectW(first_bitmap, sizeof(info), &info));
  EXPECT_EQ(info.bmWidth, 40);
  EXPECT_EQ(info.bmHeight, 30);
  EXPECT_EQ(info.bmBitsPixel, 32);

  // Resizing to the same size succeeds without recreating anything, so the DC handle is unchanged.
  ASSERT_TRUE(surface.Resize(40, 30));  // the same size keeps it
  EXPECT_EQ(surface.dc(), first_dc);

  ASSERT_TRUE(surface.Resize(50, 30));
  // GetObjectType returns 0 for a deleted handle, so both old objects were freed.
  EXPECT_EQ(GetObjectType(first_dc), 0u);
  EXPECT_EQ(GetObjectType(first_bitmap), 0u);
  HDC second_dc = surface.dc();
  HGDIOBJ second_bitmap = GetCurrentObject(second_dc, OBJ_BITMAP);

  // A zero width fails, empties the surface and frees what it held.
  EXPECT_FALSE(surface.Resize(0, 30));
  EXPECT_EQ(surface.pixels(), nullptr);
  EXPECT_EQ(surface.width(), 0);
  EXPECT_EQ(GetObjectType(second_dc), 0u);
  EXPECT_EQ(GetObjectType(second_bitmap), 0u);
}

class PopoverCanvasTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gdiplus_.IsStarted()); }
  ScopedGdiplus gdiplus_;
};

TEST_F(PopoverCanvasTest, FontsFallBackWhenTheFamilyIsMissing) {
  // The generic sans-serif family may be missing too, as it is under Wine
  // without its fonts; then GDI chooses.
  for (const wchar_t* family : {L"Segoe UI", L"No Such Family Tavrin"}) {
    const OwnedGpFontFamily found = FindFontFamily(family);
    for (int style : {Gdiplus::FontStyleRegular, Gdiplus::FontStyleBold}) {
      // The fractional size must survive within 0.6, and the bold bit must match the request even
      // when the family falls back.
      OwnedGpFont font = CreatePopoverFont(found.get(), 16.5f, style);
      ASSERT_TRUE(font) << family;
      Gdiplus::REAL size = 0;
      Gdiplus::DllExports::GdipGetFontSize(font.get(), &size);
      EXPECT_NEAR(size, 16.5f, 0.6f) << family;
      INT actual_style = -1;
      Gdiplus::DllExports::GdipGetFontStyle(font.get(), &actual_style);
      EXPECT_EQ(actual_style & Gdiplus::FontStyleBold, style) << family;
    }
  }
}

TEST_F(PopoverCanvasTest, RoundedRectanglesBecomePlainWhenTheArcsWouldBeTiny) {
  struct Case {
    Gdiplus::RectF rect;
    float radius;
    bool plain;
  };
  // Radii 0 and 0.5, and a rectangle 1 pixel high, give a plain 4-point rectangle. Radius 80
  // exceeds half the height, so the arcs meet. Every path must keep the rectangle's bounds.
  const Case cases[] = {
      {{10, 20, 100, 50}, 12, false},  {{10, 20, 100, 50}, 0, true},
      {{10, 20, 100, 50}, 0.5f, true}, {{10, 20, 100, 1}, 30, true},
      {{10, 20, 100, 50}, 80, false},  // the arcs meet: the ends are round
  };
  for (const Case& c : cases) {
    Gdiplus::GpPath* raw = nullptr;
    ASSERT_EQ(Gdiplus::DllExports::GdipCreatePath(Gdiplus::FillModeAlternate, &raw), Gdiplus::Ok);
    OwnedGpPath path(raw);
    AddRoundedRectPath(path.get(), c.rect, c.radius);
    INT points = 0;
    Gdiplus::DllExports::GdipGetPointCount(path.get(), &points);
    EXPECT_EQ(points == 4, c.plain) << c.radius << " " << points;
    Gdiplus::RectF bounds;
    Gdiplus::DllExports::GdipGetPathWorldBounds(path.get(), &bounds, nullptr, nullptr);
    EXPECT_NEAR(bounds.X, c.rect.X, 0.01);
    EXPECT_NEAR(bounds.Y, c.rect.Y, 0.01);
    EXPECT_NEAR(bounds.Width, c.rect.Width, 0.01);
    EXPECT_NEAR(bounds.Height, c.rect.Height, 0.01);
  }
}

}  // namespace

namespace {

// Hosts are elided by what the font measures, so the measure must grow with
// the text and ignore the box a line is drawn in.
TEST_F(PopoverCanvasTest, TextIsMeasuredAsOneLine) {
  // A 16 × 16 bitmap is enough, since the widths measured are far larger than the surface.
  std::vector<uint32_t> pixels(16 * 16);
  Gdiplus::GpBitmap* bitmap = nullptr;
  ASSERT_EQ(
      Gdiplus::DllExports::GdipCreateBitmapFromScan0(
          16, 16, 16 * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels.data()), &bitmap),
      Gdiplus::Ok);
  const OwnedGpBitmap owned_bitmap(bitmap);
  Gdiplus::GpGraphics* graphics = nullptr;
  ASSERT_EQ(Gdiplus::DllExports::GdipGetImageGraphicsContext(bitmap, &graphics), Gdiplus::Ok);
  const OwnedGpGraphics owned_graphics(graphics);
  const OwnedGpFontFamily family = FindFontFamily(L"Segoe UI");
  const OwnedGpFont font = CreatePopoverFont(family.get(), 11, Gdiplus::FontStyleBold);
  const OwnedGpStringFormat line = CreateLineFormat();
  ASSERT_TRUE(font && line);

  PopoverCanvas canvas(graphics);
  const float domain = canvas.MeasureWidth(L"attacker.test", font.get(), line.get());
  const float host =
      canvas.MeasureWidth(L"accounts.example-bank.com.attacker.test", font.get(), line.get());
  EXPECT_GT(domain, 30.0f);
  // The longer host has three times as many characters, so it must measure more than twice the
  // short one.
  EXPECT_GT(host, 2 * domain);
  // Empty text measures exactly zero.
  EXPECT_EQ(canvas.MeasureWidth(L"", font.get(), line.get()), 0.0f);
}

}  // namespace
