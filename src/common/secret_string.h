#ifndef TAVRIN_COMMON_SECRET_STRING_H_
#define TAVRIN_COMMON_SECRET_STRING_H_

#include <string>
#include <string_view>

// Text that must not outlive its use, such as a password. Its whole buffer is
// zero-filled whenever the text is released or replaced, and so is every
// string it takes its text from: a move copies a short text, which lives
// inside the string object, so the moved-from object still holds it until it
// is wiped. Copies are made only on purpose, with Copy().
class SecretString {
 public:
  SecretString() = default;
  // Takes the text of |text| and wipes |text|.
  explicit SecretString(std::string&& text) noexcept;
  SecretString(SecretString&& other) noexcept;
  SecretString& operator=(SecretString&& other) noexcept;
  SecretString(const SecretString&) = delete;
  SecretString& operator=(const SecretString&) = delete;
  ~SecretString();

  // A second secret with the same text.
  SecretString Copy() const;
  // Zero-fills the buffer and empties the text.
  void Wipe();

  const std::string& str() const { return text_; }
  std::string_view view() const { return text_; }
  size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }

 private:
  std::string text_;
};

#endif  // TAVRIN_COMMON_SECRET_STRING_H_
