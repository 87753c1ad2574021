// What another program drags over the page, handed to the engine as its drag
// events: the page's drag and drop handlers see the text, the link and the
// files (by the engine's paths); a dropped link or file that the page leaves
// alone is opened, as a desktop browser does (the engine, driven through its
// protocol, does not).

#include <filesystem>

#include "include/cef_client.h"
#include "src/browser_impl.h"
#include "src/dpi.h"
#include "src/engine/engine.h"
#include "src/engine/engine_page.h"
#include "src/engine/key_events.h"
#include "src/engine/page_drops.h"

namespace engine {

namespace {

CefRefPtr<CefDictionaryValue> DragItem(const char* mime_type, const std::string& data) {
  CefRefPtr<CefDictionaryValue> item = CefDictionaryValue::Create();
  item->SetString("mimeType", mime_type);
  item->SetString("data", data);
  return item;
}

// Modifier keys of an OLE drag's key state, as the engine counts them.
int DragModifiers(DWORD keys) {
  int modifiers = 0;
  if (keys & MK_ALT) modifiers |= 1;
  if (keys & MK_CONTROL) modifiers |= 2;
  if (keys & MK_SHIFT) modifiers |= 8;
  return modifiers;
}

}  // namespace

void EnginePage::SendDrag(const char* type, POINTL point, const DragContents& contents,
                          int operations, DWORD keys) {
  HWND window = browser_->GetWindowHandle();
  if (!window) return;
  POINT client{point.x, point.y};
  ScreenToClient(window, &client);
  const int dpi = DpiForWindow(window);
  CefRefPtr<CefListValue> items = CefListValue::Create();
  if (!contents.fragment_text.empty()) {
    items->SetDictionary(items->GetSize(), DragItem("text/plain", contents.fragment_text));
  }
  if (!contents.link_url.empty()) {
    items->SetDictionary(items->GetSize(),
                         DragItem("text/uri-list", ToEngine(contents.link_url)));
  }
  // The files by the engine's paths; one on no drive the engine sees is left out.
  CefRefPtr<CefListValue> files = CefListValue::Create();
  for (const std::string& path : contents.file_paths) {
    const std::string engine_path =
        engine_.files().ToEnginePath(std::filesystem::path(CefString(path).ToWString()).wstring());
    if (!engine_path.empty()) files->SetString(files->GetSize(), engine_path);
  }
  CefRefPtr<CefDictionaryValue> data = CefDictionaryValue::Create();
  data->SetList("items", items);
  if (files->GetSize()) data->SetList("files", files);
  data->SetInt("dragOperationsMask", operations);
  CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
  params->SetString("type", type);
  // The page's CSS pixels: DIP divided by the zoom.
  const double x = client.x * double{USER_DEFAULT_SCREEN_DPI} / dpi / zoom_;
  const double y = client.y * double{USER_DEFAULT_SCREEN_DPI} / dpi / zoom_;
  params->SetDouble("x", x);
  params->SetDouble("y", y);
  params->SetInt("modifiers", DragModifiers(keys));
  params->SetDictionary("data", data);
  const std::string url = std::string(type) == "drop" ? DroppedUrl(contents) : std::string();
  if (url.empty()) {
    Send("Input.dispatchDragEvent", params);
    return;
  }
  // The engine answers a drop once the page has handled it.
  std::weak_ptr<EnginePage> weak = weak_from_this();
  Send("Input.dispatchDragEvent", params,
       [weak, x, y, url](CefRefPtr<CefDictionaryValue>, const std::string& error) {
         std::shared_ptr<EnginePage> page = weak.lock();
         if (page && error.empty()) page->OnDropDispatched(x, y, url);
       });
}

void EnginePage::OnDropDispatched(double x, double y, const std::string& url) {
  // Asked in the runtime's own world of the main frame.
  for (const auto& [id, context] : contexts_) {
    if (context.main_world || context.frame_id != main_frame_id_) continue;
    CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
    params->SetString("expression", DropLeftAloneExpression(x, y));
    params->SetInt("contextId", id);
    params->SetBool("returnByValue", true);
    std::weak_ptr<EnginePage> weak = weak_from_this();
    Send("Runtime.evaluate", params,
         [weak, url](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
           std::shared_ptr<EnginePage> page = weak.lock();
           CefRefPtr<CefDictionaryValue> value = result ? result->GetDictionary("result") : nullptr;
           if (page && error.empty() && value && value->GetBool("value")) {
             page->browser_->main_frame()->LoadURL(url);
           }
         });
    return;
  }
}

}  // namespace engine
