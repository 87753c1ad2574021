#include "src/engine/screencast_frames.h"

#include <string_view>

#include "include/cef_parser.h"

namespace engine {
namespace {

// How the engine writes a frame: the method, then the parameters with the
// image first.
constexpr std::string_view kFrameStart = R"({"method":"Page.screencastFrame","params":{"data":")";

}  // namespace

std::optional<ScreencastFrame> TakeScreencastFrame(const std::string& text) {
  if (!std::string_view(text).starts_with(kFrameStart)) return std::nullopt;
  const size_t begin = kFrameStart.size();
  const size_t end = text.find('"', begin);
  // Base64 needs no escapes; an escaped text is left to the JSON reader.
  if (end == std::string::npos || text.find('\\', begin) < end) return std::nullopt;
  const std::string rest = text.substr(0, begin) + text.substr(end);
  CefRefPtr<CefValue> root = CefParseJSON(rest.data(), rest.size(), JSON_PARSER_RFC);
  if (!root || root->GetType() != VTYPE_DICTIONARY) return std::nullopt;
  CefRefPtr<CefDictionaryValue> body = root->GetDictionary();
  CefRefPtr<CefDictionaryValue> params = body->GetDictionary("params");
  if (!params || params->GetType("sessionId") != VTYPE_INT) return std::nullopt;
  return ScreencastFrame{body->GetString("sessionId").ToString(), params->GetInt("sessionId"),
                         text.substr(begin, end - begin)};
}

std::optional<ScreencastFrame> ScreencastFrameOf(const DevToolsMessage& event) {
  if (event.method != "Page.screencastFrame") return std::nullopt;
  return ScreencastFrame{event.session, event.params->GetInt("sessionId"),
                         event.params->GetString("data").ToString()};
}

std::atomic<int>& FrameAckDelayMs() {
  static std::atomic<int> delay{0};
  return delay;
}

}  // namespace engine
