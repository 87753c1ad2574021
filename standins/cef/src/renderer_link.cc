#include "src/renderer_link.h"

namespace renderer_link {
namespace {

Receiver& CurrentReceiver() {
  static Receiver receiver = nullptr;
  return receiver;
}

}  // namespace

void SetReceiver(Receiver receiver) { CurrentReceiver() = receiver; }

void SendToRenderer(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                    CefRefPtr<CefProcessMessage> message, Cause cause) {
  if (Receiver receiver = CurrentReceiver()) {
    receiver(std::move(browser), std::move(frame), std::move(message), cause);
  }
}

}  // namespace renderer_link
