#ifndef TAVRIN_COMMON_SECURE_WIPE_H_
#define TAVRIN_COMMON_SECURE_WIPE_H_

#include <string>

#include "include/internal/cef_string.h"

// Zero-fills the whole buffer of a secret (its capacity, not only its
// length) with a write the compiler cannot drop, then empties it.
void SecureWipe(std::string& secret);
void SecureWipe(std::wstring& secret);
// The same for a runtime string that held a secret.
void SecureWipe(CefString& secret);

#endif  // TAVRIN_COMMON_SECURE_WIPE_H_
