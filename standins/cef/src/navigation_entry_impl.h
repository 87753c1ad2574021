#ifndef CEF_SRC_NAVIGATION_ENTRY_IMPL_H_
#define CEF_SRC_NAVIGATION_ENTRY_IMPL_H_

#include <string>

#include "include/cef_navigation_entry.h"
#include "include/test/cef_test_navigation.h"

// A navigation entry as the simulated browser hands it out: a snapshot of
// the entry's URL, the page's title and the entry's connection state, which
// later changes to the browser do not alter.
CefRefPtr<CefNavigationEntry> CreateNavigationEntry(const std::string& url,
                                                    const std::string& title,
                                                    const cef_test::SslState& ssl);

#endif  // CEF_SRC_NAVIGATION_ENTRY_IMPL_H_
