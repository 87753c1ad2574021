#ifndef TAVRIN_COMMON_SECURE_WIPE_H_
#define TAVRIN_COMMON_SECURE_WIPE_H_

#include <string>

// Zero-fills the whole buffer of a secret (its capacity, not only its
// length) with a write the compiler cannot drop, then empties it.
void SecureWipe(std::string& secret);
void SecureWipe(std::wstring& secret);

#endif  // TAVRIN_COMMON_SECURE_WIPE_H_
