#ifndef CEF_SRC_ENGINE_SECURITY_STATE_H_
#define CEF_SRC_ENGINE_SECURITY_STATE_H_

#include "include/cef_values.h"
#include "include/test/cef_test_navigation.h"

namespace engine {

// The connection state of a navigation entry, read from the engine's
// visible security state (the "visibleSecurityState" of
// Security.visibleSecurityStateChanged): secure when the page came over a
// connection with a certificate, with its protocol version, the
// certificate's errors, mixed content, and the certificate's names (common
// names only), validity and chain length.
cef_test::SslState SslStateOf(CefRefPtr<CefDictionaryValue> visible_state);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_SECURITY_STATE_H_
