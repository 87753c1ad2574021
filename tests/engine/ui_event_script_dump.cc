// Writes the script that the browser runs in the interface page for one
// event with awkward strings, for the engine check to run in Chromium. The
// check holds the same event as a JavaScript object.

#include <cstdio>
#include <memory>
#include <string>

#include "bridge/ui_event_script.h"

namespace {

struct FileClose {
  void operator()(FILE* file) const { fclose(file); }
};

CefRefPtr<CefDictionaryValue> AwkwardEvent() {
  CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
  event->SetString("type", "navigation");
  event->SetString("tabId", "tab-1_A");
  event->SetString("title", "Say \"hi\" \\ back\\slash\nnew line\r\ttab \u2028 \u2029 end");
  event->SetString("url", "https://example.com/</script><script>alert(1)</script>");
  event->SetString("text", "T\u00fcrk\u00e7e \u0130\u0131\u011f\u015f \U0001F600 \x01 '");
  event->SetBool("canGoBack", true);
  event->SetBool("isLoading", false);
  event->SetInt("status", -2147483647 - 1);
  event->SetDouble("ratio", 0.1);
  event->SetDouble("whole", 3.0);
  CefRefPtr<CefDictionaryValue> item = CefDictionaryValue::Create();
  item->SetString("fileName", "a</SCRIPT >b.pdf");
  item->SetInt("receivedBytes", 2147483647);
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetString(0, "x");
  list->SetNull(1);
  list->SetInt(2, 7);
  item->SetList("parts", list);
  event->SetDictionary("item", item);
  return event;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string script = BuildUiEventScript(AwkwardEvent());
  if (script.empty()) return 1;
  const std::unique_ptr<FILE, FileClose> file(fopen(argv[1], "wb"));
  if (!file || fwrite(script.data(), 1, script.size(), file.get()) != script.size()) return 1;
  return 0;
}
