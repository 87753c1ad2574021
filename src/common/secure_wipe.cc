#include "common/secure_wipe.h"

#include <windows.h>

namespace {

template <class String>
void WipeWholeBuffer(String& secret) {
  // Growing to the capacity never reallocates, and makes every byte of the
  // buffer part of the string, so the wipe reaches what earlier, longer
  // contents left behind.
  secret.resize(secret.capacity());
  SecureZeroMemory(secret.data(), secret.size() * sizeof(typename String::value_type));
  secret.clear();
}

}  // namespace

void SecureWipe(std::string& secret) { WipeWholeBuffer(secret); }
void SecureWipe(std::wstring& secret) { WipeWholeBuffer(secret); }

void SecureWipe(CefString& secret) {
  if (CefString::struct_type* text = secret.GetWritableStruct(); text->str) {
    SecureZeroMemory(text->str, text->length * sizeof(CefString::char_type));
  }
  secret.clear();
}
