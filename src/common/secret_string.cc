#include "common/secret_string.h"

#include <utility>

#include "common/secure_wipe.h"

SecretString::SecretString(std::string&& text) noexcept : text_(std::move(text)) {
  SecureWipe(text);
}

SecretString::SecretString(SecretString&& other) noexcept : text_(std::move(other.text_)) {
  SecureWipe(other.text_);
}

SecretString& SecretString::operator=(SecretString&& other) noexcept {
  if (this != &other) {
    Wipe();
    text_ = std::move(other.text_);
    SecureWipe(other.text_);
  }
  return *this;
}

SecretString::~SecretString() { Wipe(); }

SecretString SecretString::Copy() const { return SecretString(std::string(text_)); }

void SecretString::Wipe() { SecureWipe(text_); }
