#ifndef CEF_SRC_RENDERER_LINK_H_
#define CEF_SRC_RENDERER_LINK_H_

#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_process_message.h"

// The way from the browser process to a frame's renderer. No renderer
// process runs in this runtime: with the engine, a message goes to the
// application's render-process handler in this process; without it, to the
// one receiver that has registered to play the renderer (the test control),
// or nowhere. UI thread only.
namespace renderer_link {

// Why a message is sent, for the test control; a renderer sees only the
// message.
enum class Cause {
  kSent,
  // The router fails a query whose handler let go of its callback without
  // answering.
  kCallbackReleased,
};

using Receiver = void (*)(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                          CefRefPtr<CefProcessMessage> message, Cause cause);

void SetReceiver(Receiver receiver);
void SendToRenderer(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                    CefRefPtr<CefProcessMessage> message, Cause cause = Cause::kSent);

}  // namespace renderer_link

#endif  // CEF_SRC_RENDERER_LINK_H_
