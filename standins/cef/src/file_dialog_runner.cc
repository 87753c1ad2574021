/*
 * Runs a file dialog in one of two ways. Each accept filter is first parsed into its extensions
 * and description. The dialog is then offered to the client's dialog handler along with a
 * callback, and the system's dialog runs over |owner| when no handler takes it. The callback
 * forwards only its first answer to |done|. If the handler took the callback and releases it
 * unanswered, an empty answer is posted as a runtime task.
 */
#include "src/file_dialog_runner.h"

#include <utility>

#include "include/cef_client.h"
#include "src/accept_filters.h"
#include "src/native_file_dialog.h"
#include "src/runtime_tasks.h"

namespace {

using Done = std::function<void(std::vector<std::wstring>)>;

// The handler's way to answer; the first answer counts, and a callback
// released unanswered cancels.
class FileDialogCallbackImpl : public CefFileDialogCallback {
 public:
  explicit FileDialogCallbackImpl(Done done) : done_(std::move(done)) {}
  // Posting runs |done| later as a runtime task, not inside whatever code drops the last
  // reference.
  ~FileDialogCallbackImpl() override {
    if (!taken_ || !done_) return;
    PostRuntimeTask([done = std::move(done_)] { done({}); });
  }

  void Continue(const std::vector<CefString>& file_paths) override {
    std::vector<std::wstring> paths;
    for (const CefString& path : file_paths) paths.push_back(path.ToWString());
    Answer(std::move(paths));
  }
  void Cancel() override { Answer({}); }
  // The handler did not take the dialog: the callback means nothing.
  void Disown() { taken_ = false; }

 private:
  void Answer(std::vector<std::wstring> paths) {
    // Clearing done_ here makes later answers and the destructor do nothing, so |done| runs at
    // most once.
    if (!taken_ || !done_) return;
    Done done = std::move(done_);
    done_ = nullptr;
    done(std::move(paths));
  }

  Done done_;
  bool taken_ = true;
  IMPLEMENT_REFCOUNTING(FileDialogCallbackImpl);
};

}  // namespace

void RunFileDialogFor(CefRefPtr<CefBrowser> browser, HWND owner, const FileDialogRequest& request,
                      std::function<void(std::vector<std::wstring>)> done) {
  std::vector<AcceptFilter> filters;
  std::vector<CefString> extensions;
  std::vector<CefString> descriptions;
  for (const CefString& text : request.accept_filters) {
    AcceptFilter filter = ParseAcceptFilter(text.ToWString());
    std::wstring joined;
    for (const std::wstring& extension : filter.extensions) {
      // Extensions are joined with ';': extensions "a" and "b" give "a;b", and a filter with no
      // extensions gives an empty string.
      joined += (joined.empty() ? L"" : L";") + extension;
    }
    extensions.push_back(joined);
    descriptions.push_back(filter.description);
    filters.push_back(std::move(filter));
  }
  CefRefPtr<CefClient> client = browser->GetHost()->GetClient();
  if (CefRefPtr<CefDialogHandler> handler = client ? client->GetDialogHandler() : nullptr) {
    // The callback gets a copy of |done| because the system-dialog fallback below still needs the
    // original.
    CefRefPtr<FileDialogCallbackImpl> callback = new FileDialogCallbackImpl(done);
    if (handler->OnFileDialog(browser, request.mode, request.title, request.default_path,
                              request.accept_filters, extensions, descriptions, callback.get())) {
      return;
    }
    // The handler may still hold the callback. Disowning it keeps its release from posting a
    // cancel, since the system's dialog answers instead.
    callback->Disown();
  }
  done(ShowFileDialog(owner, request.mode, request.title, request.default_path, filters));
}
