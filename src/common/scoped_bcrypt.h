#ifndef TAVRIN_COMMON_SCOPED_BCRYPT_H_
#define TAVRIN_COMMON_SCOPED_BCRYPT_H_

#include <windows.h>
#include <bcrypt.h>

#include <utility>

// Owns a BCrypt algorithm provider.
class ScopedAlgorithm {
 public:
  ScopedAlgorithm() = default;
  ScopedAlgorithm(const ScopedAlgorithm&) = delete;
  ScopedAlgorithm& operator=(const ScopedAlgorithm&) = delete;
  ~ScopedAlgorithm() {
    if (handle_) BCryptCloseAlgorithmProvider(handle_, 0);
  }
  BCRYPT_ALG_HANDLE Get() const { return handle_; }
  BCRYPT_ALG_HANDLE* Receive() { return &handle_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// Owns a BCrypt hash; its object buffer must outlive it.
class ScopedHash {
 public:
  ScopedHash() = default;
  ScopedHash(const ScopedHash&) = delete;
  ScopedHash& operator=(const ScopedHash&) = delete;
  ~ScopedHash() {
    if (handle_) BCryptDestroyHash(handle_);
  }
  BCRYPT_HASH_HANDLE Get() const { return handle_; }
  BCRYPT_HASH_HANDLE* Receive() { return &handle_; }

 private:
  BCRYPT_HASH_HANDLE handle_ = nullptr;
};

#endif  // TAVRIN_COMMON_SCOPED_BCRYPT_H_
