// The pixel path of a page on screen: the page's own window in the headful
// engine, placed where its pictures are known by, sized with the view, and
// painted from the pixel helper's pictures of it (only the page's part, not
// the engine's tab strip and toolbar, and from before the engine's own box
// for a page's dialog), with the engine's popups over it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "src/browser_impl.h"
#include "src/engine/engine.h"
#include "src/engine/engine_page.h"

namespace engine {
namespace {

// What the engine's window holds around the page, and its device scale,
// read from the blank page the target starts with.
constexpr char kMeasureWindow[] =
    "[outerWidth - innerWidth, outerHeight - innerHeight, devicePixelRatio]";

// Draws the rows |top|.. of |picture|, from column |left|, |width| x
// |height| pixels of it, into |dc| at |x|,|y| stretched to |dest_width| x
// |dest_height|.
void DrawPart(HDC dc, const Bitmap& picture, int left, int top, int width, int height, int x, int y,
              int dest_width, int dest_height) {
  if (width <= 0 || height <= 0) return;
  // The picture from row |top| on, as a bitmap of exactly |height| rows.
  const BITMAPINFO info = TopDownInfo(picture.width, height);
  const uint8_t* rows = picture.pixels.data() + std::size_t{4} * picture.width * top;
  if (dest_width == width && dest_height == height) {
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), left, 0, 0,
                      static_cast<UINT>(height), rows, &info, DIB_RGB_COLORS);
    return;
  }
  SetStretchBltMode(dc, HALFTONE);
  StretchDIBits(dc, x, y, dest_width, dest_height, left, 0, width, height, rows, &info,
                DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

void EnginePage::StartWindow() {
  window_.place = engine_.NextWindowPlace();
  CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
  params->SetString("targetId", target_id_);
  std::weak_ptr<EnginePage> weak = weak_from_this();
  engine_.Send("Browser.getWindowForTarget", params, std::string(),
               [weak](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
                 std::shared_ptr<EnginePage> page = weak.lock();
                 if (!page) return;
                 if (!error.empty()) {
                   page->OnWindowPlaced();
                   return;
                 }
                 page->window_.id = result->GetInt("windowId");
                 page->MeasureWindow();
               });
}

void EnginePage::MeasureWindow() {
  CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
  params->SetString("expression", kMeasureWindow);
  params->SetBool("returnByValue", true);
  std::weak_ptr<EnginePage> weak = weak_from_this();
  SendNow("Runtime.evaluate", params,
          [weak](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
            std::shared_ptr<EnginePage> page = weak.lock();
            if (!page) return;
            CefRefPtr<CefDictionaryValue> value =
                error.empty() && result ? result->GetDictionary("result") : nullptr;
            CefRefPtr<CefListValue> sizes = value ? value->GetList("value") : nullptr;
            if (!sizes || sizes->GetSize() != 3 || sizes->GetDouble(2) <= 0) {
              page->OnWindowPlaced();
              return;
            }
            page->window_.chrome = {static_cast<LONG>(sizes->GetDouble(0)),
                                    static_cast<LONG>(sizes->GetDouble(1))};
            page->window_.scale = sizes->GetDouble(2);
            page->view_size_ = {};  // sized anew, now with its window
            // A view without a size yet places the window once it has one.
            if (!page->ApplySize()) page->OnWindowPlaced();
          });
}

void EnginePage::OnWindowPlaced() {
  // A page loaded before its window had the view's size would be laid out
  // at the engine's default size first and resized once shown, under the
  // user's first clicks: the engine closes an open <select> list when its
  // window is resized, and on a busy machine it did so after a list opened
  // by such a click.
  if (ready_ || closed_) return;
  ready_ = true;
  SendPending();
}

bool EnginePage::ShowsWindowAt(int x, int y) const {
  // The engine rounds its DIP to pixels its own way (up or down).
  return window_.scale && std::abs(x - window_.place.x * window_.scale) < 1 &&
         std::abs(y - window_.place.y * window_.scale) < 1;
}

void EnginePage::OnWindowPicture(std::shared_ptr<const WindowPicture> picture) {
  ++frames_shown_;
  const PageWindowPictures::Picture shown = window_pictures_.shown();
  window_pictures_.Add(std::move(picture));
  OnWindowPicturesChanged(shown);
}

void EnginePage::OnDialogOpened() {
  const PageWindowPictures::Picture shown = window_pictures_.shown();
  window_pictures_.DialogOpened();
  OnWindowPicturesChanged(shown);
}

void EnginePage::OnDialogClosed() {
  const PageWindowPictures::Picture shown = window_pictures_.shown();
  window_pictures_.DialogClosed();
  OnWindowPicturesChanged(shown);
}

void EnginePage::OnDialogAnswered() { window_pictures_.DialogAnswered(); }

void EnginePage::OnWindowPicturesChanged(const PageWindowPictures::Picture& shown) {
  if (window_pictures_.WantsFence()) SendWindowFence();
  if (window_pictures_.shown() == shown) return;
  if (HWND window = browser_->GetWindowHandle()) InvalidateRect(window, nullptr, FALSE);
}

void EnginePage::SendWindowFence() {
  const int fence = ++window_fences_;
  window_pictures_.FenceSent(fence);
  std::weak_ptr<EnginePage> weak = weak_from_this();
  // The browser answers it at once, in order with the page's events.
  engine_.Send("Browser.getVersion", CefDictionaryValue::Create(), std::string(),
               [weak, fence](CefRefPtr<CefDictionaryValue>, const std::string& error) {
                 std::shared_ptr<EnginePage> page = weak.lock();
                 if (page && error.empty()) page->window_pictures_.FenceAnswered(fence);
               });
}

void EnginePage::OnPopupChanged() {
  if (HWND window = browser_->GetWindowHandle()) InvalidateRect(window, nullptr, FALSE);
}

std::optional<EnginePage::PageWindowPlace> EnginePage::PlaceOf(
    std::shared_ptr<const WindowPicture> picture) const {
  if (!window_.scale || !picture) return std::nullopt;
  // The page's part: below the engine's own bars (and between its borders,
  // if it has any, taken as even), the CSS size it is laid out at, in the
  // engine's pixels. A fullscreen page's window shows no bars.
  PageWindowPlace place{std::move(picture)};
  if (!window_.fullscreen) {
    place.left = static_cast<int>(std::lround(window_.chrome.cx * window_.scale)) / 2;
    place.top = static_cast<int>(std::lround(window_.chrome.cy * window_.scale));
  }
  // The window's pixels for each of the engine's: its DPI and the zoom.
  place.factor = view_size_.dpi * zoom_ / USER_DEFAULT_SCREEN_DPI / window_.scale;
  return place;
}

std::optional<unsigned> EnginePage::NewestWindowColourAt(int x, int y) const {
  const std::optional<PageWindowPlace> place = PlaceOf(engine_.WindowOf(*this));
  if (!place) return std::nullopt;
  const double dip = view_size_.dpi / double{USER_DEFAULT_SCREEN_DPI};
  const long column = place->left + std::lround(x * dip / place->factor);
  const long row = place->top + std::lround(y * dip / place->factor);
  const Bitmap& pixels = place->picture->pixels;
  if (column < 0 || row < 0 || column >= pixels.width || row >= pixels.height) return std::nullopt;
  const std::uint8_t* bgra =
      pixels.pixels.data() + (static_cast<std::size_t>(row) * pixels.width + column) * 4;
  return (unsigned{bgra[2]} << 16) | (unsigned{bgra[1]} << 8) | bgra[0];
}

RECT EnginePage::PageWindowPlace::PopupRect(const WindowPicture& popup) const {
  const double x = (popup.x - picture->x - left) * factor;
  const double y = (popup.y - picture->y - top) * factor;
  const LONG popup_left = static_cast<LONG>(std::lround(x));
  const LONG popup_top = static_cast<LONG>(std::lround(y));
  return {popup_left, popup_top,
          popup_left + static_cast<LONG>(std::lround(popup.pixels.width * factor)),
          popup_top + static_cast<LONG>(std::lround(popup.pixels.height * factor))};
}

void EnginePage::PaintWindow(HDC dc, int* covered_width, int* covered_height) {
  const std::optional<PageWindowPlace> place = PlaceOfWindow();
  if (!place) return;
  const Bitmap& pixels = place->picture->pixels;
  const int width = std::min(static_cast<int>(std::lround(window_.page.cx * window_.scale)),
                             pixels.width - place->left);
  const int height = std::min(static_cast<int>(std::lround(window_.page.cy * window_.scale)),
                              pixels.height - place->top);
  if (width <= 0 || height <= 0) return;
  *covered_width = static_cast<int>(std::lround(width * place->factor));
  *covered_height = static_cast<int>(std::lround(height * place->factor));
  DrawPart(dc, pixels, place->left, place->top, width, height, 0, 0, *covered_width,
           *covered_height);
  if (!engine_.IsInputPage(this)) return;
  for (const std::shared_ptr<const WindowPicture>& popup : engine_.Popups()) {
    const Bitmap& popup_pixels = popup->pixels;
    const RECT shown = place->PopupRect(*popup);
    DrawPart(dc, popup_pixels, 0, 0, popup_pixels.width, popup_pixels.height, shown.left,
             shown.top, shown.right - shown.left, shown.bottom - shown.top);
  }
}

std::optional<POINT> EnginePage::PopupPointAt(POINT point) const {
  if (!engine_.IsInputPage(this)) return std::nullopt;
  const std::optional<PageWindowPlace> place = PlaceOfWindow();
  if (!place) return std::nullopt;
  for (const std::shared_ptr<const WindowPicture>& popup : engine_.Popups()) {
    const RECT shown = place->PopupRect(*popup);
    if (PtInRect(&shown, point)) {
      return POINT{popup->x + static_cast<LONG>((point.x - shown.left) / place->factor),
                   popup->y + static_cast<LONG>((point.y - shown.top) / place->factor)};
    }
  }
  return std::nullopt;
}

}  // namespace engine
