/*
 * Maps a CSS cursor keyword to a shared system cursor loaded with LoadCursorW.
 */
#include "src/engine/page_cursor.h"

#include <map>

namespace engine {

HCURSOR SystemCursorFor(const std::string& keyword) {
  // Null hides the cursor; this is checked before the table, which has no "none".
  if (keyword == "none") return nullptr;
  // Built once, on the first call; several keywords share a cursor, so "grab" and "pointer" both
  // give the hand.
  static const std::map<std::string, LPCWSTR> kCursors = {
      {"pointer", IDC_HAND},          {"grab", IDC_HAND},          {"grabbing", IDC_HAND},
      {"text", IDC_IBEAM},            {"vertical-text", IDC_IBEAM}, {"wait", IDC_WAIT},
      {"progress", IDC_APPSTARTING},  {"help", IDC_HELP},          {"crosshair", IDC_CROSS},
      {"cell", IDC_CROSS},            {"move", IDC_SIZEALL},       {"all-scroll", IDC_SIZEALL},
      {"not-allowed", IDC_NO},        {"no-drop", IDC_NO},         {"e-resize", IDC_SIZEWE},
      {"w-resize", IDC_SIZEWE},       {"ew-resize", IDC_SIZEWE},   {"col-resize", IDC_SIZEWE},
      {"n-resize", IDC_SIZENS},       {"s-resize", IDC_SIZENS},    {"ns-resize", IDC_SIZENS},
      {"row-resize", IDC_SIZENS},     {"ne-resize", IDC_SIZENESW}, {"sw-resize", IDC_SIZENESW},
      {"nesw-resize", IDC_SIZENESW},  {"nw-resize", IDC_SIZENWSE}, {"se-resize", IDC_SIZENWSE},
      {"nwse-resize", IDC_SIZENWSE},
  };
  const auto found = kCursors.find(keyword);
  // Any keyword missing from the table, "default" among them, falls back to the arrow.
  return LoadCursorW(nullptr, found == kCursors.end() ? IDC_ARROW : found->second);
}

}  // namespace engine
