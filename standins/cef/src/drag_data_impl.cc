/*
 * Wraps a DragContents in a read-only CefDragData. Each Is* test is true when its field is
 * non-empty, so one object can be a link, a fragment and files at once.
 */
#include "src/drag_data_impl.h"

#include <utility>

namespace {

class DragDataImpl : public CefDragData {
 public:
  explicit DragDataImpl(DragContents contents) : contents_(std::move(contents)) {}

  bool IsReadOnly() override { return true; }
  bool IsLink() override { return !contents_.link_url.empty(); }
  bool IsFragment() override { return !contents_.fragment_text.empty(); }
  bool IsFile() override { return !contents_.file_paths.empty(); }
  CefString GetLinkURL() override { return contents_.link_url; }
  CefString GetLinkTitle() override { return contents_.link_title; }
  CefString GetFragmentText() override { return contents_.fragment_text; }
  // File names and paths are the same list here.
  bool GetFileNames(std::vector<CefString>& names) override { return GetFilePaths(names); }
  // Replaces what |paths| held; returns false when there are no files.
  bool GetFilePaths(std::vector<CefString>& paths) override {
    paths.assign(contents_.file_paths.begin(), contents_.file_paths.end());
    return !paths.empty();
  }

 private:
  const DragContents contents_;
  IMPLEMENT_REFCOUNTING(DragDataImpl);
};

}  // namespace

CefRefPtr<CefDragData> CreateDragData(DragContents contents) {
  return new DragDataImpl(std::move(contents));
}
