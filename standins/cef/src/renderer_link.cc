/*
 * Routes messages from the browser process to a renderer. They go to the in-process engine when it
 * exists, otherwise to the one registered receiver, and otherwise nowhere.
 */
#include "src/renderer_link.h"

#include "src/engine/engine.h"
#include "src/engine/engine_renderer.h"

namespace renderer_link {
namespace {

Receiver& CurrentReceiver() {
  // A later SetReceiver replaces the earlier receiver, and nullptr unregisters it.
  static Receiver receiver = nullptr;
  return receiver;
}

}  // namespace

void SetReceiver(Receiver receiver) { CurrentReceiver() = receiver; }

void SendToRenderer(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                    CefRefPtr<CefProcessMessage> message, Cause cause) {
  // With the engine, the renderer's part runs in this process.
  if (engine::Engine::Get()) {
    engine::SendToRenderer(std::move(browser), std::move(frame), std::move(message));
    return;
  }
  if (Receiver receiver = CurrentReceiver()) {
    receiver(std::move(browser), std::move(frame), std::move(message), cause);
  }
}

}  // namespace renderer_link
