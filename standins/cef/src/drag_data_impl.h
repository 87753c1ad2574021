#ifndef CEF_SRC_DRAG_DATA_IMPL_H_
#define CEF_SRC_DRAG_DATA_IMPL_H_

#include <string>
#include <vector>

#include "include/cef_drag_handler.h"

// What is dragged into a browser: a link, a text fragment, files.
struct DragContents {
  std::string link_url;
  std::string link_title;
  std::string fragment_text;
  std::vector<std::string> file_paths;  // Windows paths
};

// Read-only drag data holding |contents|.
CefRefPtr<CefDragData> CreateDragData(DragContents contents);

#endif  // CEF_SRC_DRAG_DATA_IMPL_H_
