#ifndef CEF_SRC_ACCEPT_FILTERS_H_
#define CEF_SRC_ACCEPT_FILTERS_H_

#include <string>
#include <vector>

// One filter of a file dialog, as pages and RunFileDialog give them:
// "Images|.png;.jpg" (a description and extensions), ".png" (an extension),
// "image/png" or "image/*" (a MIME type: the extensions of that type, or of
// every type of that kind, from a table of the web's common types).
struct AcceptFilter {
  std::wstring description;              // may be empty
  std::vector<std::wstring> extensions;  // lower case, with the dot
};

AcceptFilter ParseAcceptFilter(const std::wstring& filter);

// The extensions as a dialog's pattern: "*.png;*.jpg".
std::wstring PatternOf(const AcceptFilter& filter);

#endif  // CEF_SRC_ACCEPT_FILTERS_H_
