// The simulated browser's visible navigation entry and its connection state.

#include "src/browser_impl.h"
#include "src/navigation_entry_impl.h"

CefRefPtr<CefNavigationEntry> BrowserImpl::GetVisibleNavigationEntry() {
  // Before the first main-frame load, or once closed, there is no entry. The title is the
  // browser's current one, not one kept per entry.
  if (history_index_ < 0 || state_ == State::kClosed) return nullptr;
  const size_t index = static_cast<size_t>(history_index_);
  return CreateNavigationEntry(history_[index], title_, history_ssl_[index]);
}

bool BrowserImpl::SetVisibleSslState(const cef_test::SslState& state) {
  // Only the current entry's state is set. A later new entry, or a redirect of this one, resets it
  // to the default.
  if (history_index_ < 0) return false;
  history_ssl_[static_cast<size_t>(history_index_)] = state;
  return true;
}
