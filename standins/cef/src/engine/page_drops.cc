/*
 * Builds the pieces for drops the page leaves alone: the page script is handed the hidden drop
 * function's name, and the expression later calls that function by the same name. A drop's
 * contents become the URL to open.
 */
#include "src/engine/page_drops.h"

#include <algorithm>

#include "engine/page_drops_script.h"
#include "src/engine/hidden_name.h"
#include "src/engine/script_literal.h"

namespace engine {

namespace {

const std::string& DropFunction() {
  static const std::string name = HiddenName("__tavrinDrop");
  return name;
}


}  // namespace

std::string PageDropsScript() {
  return std::string(kPageDropsScript) + "(" + ScriptLiteral(DropFunction()) + ");";
}

std::string DropLeftAloneExpression(double x, double y) {
  return "globalThis[" + ScriptLiteral(DropFunction()) + "](" + std::to_string(x) + ", " +
         std::to_string(y) + ")";
}

std::string DroppedUrl(const DragContents& contents) {
  if (!contents.link_url.empty()) return contents.link_url;
  if (contents.file_paths.empty()) return std::string();
  std::string path = contents.file_paths.front();
  std::replace(path.begin(), path.end(), '\\', '/');
  return "file:///" + path;
}

}  // namespace engine
