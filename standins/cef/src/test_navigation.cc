#include "include/test/cef_test_navigation.h"

#include "src/browser_impl.h"

namespace cef_test {

bool SetVisibleSslState(CefRefPtr<CefBrowser> browser, const SslState& state) {
  // Every browser of this runtime is a BrowserImpl.
  auto* impl = dynamic_cast<BrowserImpl*>(browser.get());
  return impl && !impl->closed() && impl->SetVisibleSslState(state);
}

}  // namespace cef_test
