#include "x_clipboard.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <string_view>

#include "clipboard_area.h"

namespace pixel_helper {
namespace {

Atom AtomOf(Display* display, const char* name) { return XInternAtom(display, name, False); }

// |utf8| as Latin-1 (the STRING target's text), with '?' for each
// character Latin-1 lacks.
std::string Latin1Of(std::string_view utf8) {
  std::string latin1;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    if (length == 2 && lead <= 0xc3 && i + 1 < utf8.size()) {
      latin1 += static_cast<char>(((lead & 0x1f) << 6) | (utf8[i + 1] & 0x3f));
    } else {
      latin1 += length == 1 ? static_cast<char>(lead) : '?';
    }
    i += length;
  }
  return latin1;
}

// Whether X time |time| is |since| or later (the times wrap around).
bool NotBefore(Time time, Time since) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(time - since)) >= 0;
}

}  // namespace

XClipboard::XClipboard(Display* display, int xfixes_event, PixelFileWriter& file)
    : display_(display),
      xfixes_event_(xfixes_event),
      file_(file),
      window_(display),
      clipboard_(AtomOf(display, "CLIPBOARD")),
      targets_(AtomOf(display, "TARGETS")),
      timestamp_(AtomOf(display, "TIMESTAMP")),
      utf8_string_(AtomOf(display, "UTF8_STRING")),
      text_plain_(AtomOf(display, "text/plain")),
      text_plain_utf8_(AtomOf(display, "text/plain;charset=utf-8")),
      incr_(AtomOf(display, "INCR")),
      arrival_(AtomOf(display, "TAVRIN_CLIPBOARD")) {
  XFixesSelectSelectionInput(display, window_.get(), clipboard_,
                             XFixesSetSelectionOwnerNotifyMask);
}

bool XClipboard::Handle(const XEvent& event) {
  if (event.type == xfixes_event_ + XFixesSelectionNotify) {
    const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
    if (notify.selection == clipboard_) OnOwnerChanged(notify.owner, notify.selection_timestamp);
    return true;
  }
  switch (event.type) {
    case SelectionNotify:
      if (event.xselection.requestor != window_.get()) return false;
      OnTextArrived(event.xselection);
      return true;
    case SelectionRequest:
      if (event.xselectionrequest.owner != window_.get()) return false;
      Serve(event.xselectionrequest);
      return true;
    case SelectionClear:
      if (event.xselectionclear.window != window_.get()) return false;
      // The engine copied: its copy is told through XFixes.
      if (event.xselectionclear.selection == clipboard_) served_.reset();
      return true;
    case PropertyNotify:
      return event.xproperty.window == window_.get();
    default:
      return false;
  }
}

void XClipboard::OnOwnerChanged(Window owner, Time when) {
  // This window's own taking of the selection is no copy of the engine's,
  // and a selection let go (by this window, or by the engine as it ends)
  // holds nothing to publish.
  if (owner == window_.get() || owner == None) return;
  engine_copied_at_ = when;
  XConvertSelection(display_, clipboard_, utf8_string_, arrival_, window_.get(), when);
}

void XClipboard::OnTextArrived(const XSelectionEvent& event) {
  // A newer copy was made meanwhile: its own text comes.
  if (event.selection != clipboard_ || event.time != engine_copied_at_) return;
  std::optional<std::string> text;
  if (event.property != None) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // One byte more than the area holds tells text too long for it.
    if (XGetWindowProperty(display_, window_.get(), event.property, 0,
                           pixel_file::kClipboardTextBytes / 4 + 1, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) == Success) {
      // Text too long for one answer comes in parts (INCR), which are not
      // asked for: it is too long for the area too.
      if (type == utf8_string_ && format == 8 && after == 0 &&
          items <= pixel_file::kClipboardTextBytes) {
        text.emplace(reinterpret_cast<const char*>(data), items);
      }
      if (data) XFree(data);
      if (type != incr_) XDeleteProperty(display_, window_.get(), event.property);
    }
  }
  pixel_file::PublishClipboard(file_.engine_clipboard(), text);
}

void XClipboard::FollowSystem() {
  const pixel_file::ClipboardArea& area = file_.system_clipboard();
  if (pixel_file::ClipboardSequence(area) == system_taken_) return;
  // Being written: taken at the next look.
  const std::optional<pixel_file::ClipboardCopy> copy = pixel_file::ReadClipboard(area);
  if (!copy) return;
  system_taken_ = copy->sequence;
  served_ = copy->text;
  owned_since_ = ServerTime();
  // No text: the selection has no owner, and the engine pastes nothing,
  // as a program would from an empty clipboard.
  XSetSelectionOwner(display_, clipboard_, served_ ? window_.get() : None, owned_since_);
  if (served_ && XGetSelectionOwner(display_, clipboard_) != window_.get()) served_.reset();
}

Time XClipboard::ServerTime() {
  // A property change of zero bytes tells the time without changing anything.
  XChangeProperty(display_, window_.get(), timestamp_, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
  struct Wanted {
    Window window;
    Atom property;
  } wanted{window_.get(), timestamp_};
  XEvent event;
  XIfEvent(
      display_, &event,
      [](Display*, XEvent* candidate, XPointer argument) -> Bool {
        const auto* want = reinterpret_cast<const Wanted*>(argument);
        return candidate->type == PropertyNotify && candidate->xproperty.window == want->window &&
               candidate->xproperty.atom == want->property;
      },
      reinterpret_cast<XPointer>(&wanted));
  return event.xproperty.time;
}

void XClipboard::Serve(const XSelectionRequestEvent& request) {
  // Requestors of old (ICCCM's obsolete ones) name no property: the
  // target's name is theirs.
  const Atom property = request.property != None ? request.property : request.target;
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = display_;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = Answer(request, property) ? property : None;
  XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

bool XClipboard::Answer(const XSelectionRequestEvent& request, Atom property) {
  // Asked for a time before this owned the selection, or after it let it
  // go: refused, as for any target other than these.
  if (request.selection != clipboard_ || !served_ ||
      (request.time != CurrentTime && !NotBefore(request.time, owned_since_))) {
    return false;
  }
  const Window requestor = request.requestor;
  const Atom target = request.target;
  if (target == targets_) {
    const Atom targets[] = {targets_, timestamp_, utf8_string_, text_plain_utf8_, text_plain_,
                            XA_STRING};
    XChangeProperty(display_, requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets), std::size(targets));
    return true;
  }
  if (target == timestamp_) {
    const long time = static_cast<long>(owned_since_);
    XChangeProperty(display_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&time), 1);
    return true;
  }
  std::string text;
  if (target == utf8_string_ || target == text_plain_utf8_ || target == text_plain_) {
    text = *served_;
  } else if (target == XA_STRING) {
    text = Latin1Of(*served_);
  } else {
    return false;
  }
  XChangeProperty(display_, requestor, property, target, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
  return true;
}

}  // namespace pixel_helper
