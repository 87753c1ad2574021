// A strict JSON reader (RFC 8259) with Chromium's choices: integers that fit
// 32 bits become INT values, every other number a DOUBLE; nesting is limited
// to 200 containers; the last of duplicate keys wins. The parser keeps its
// open containers on an explicit stack, so deep input cannot exhaust the
// thread's stack.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "include/cef_parser.h"
#include "src/values_impl.h"

namespace {

using cef_values::NodePtr;

// Counts open containers; the 201st nested '{' or '[' makes Parse return null.
constexpr size_t kMaxDepth = 200;
// Peek returns this value past the last byte. Bytes are read as unsigned, so no byte can equal it.
constexpr int kEnd = -1;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// For a decimal number that does not fit a double: true when it is too close
// to zero (it then reads as zero), false when it is too large. The number's
// order of magnitude decides: 0.d... times ten to the |order|.
bool IsTooSmallForDouble(std::string_view number) {
  // |order| traces the decimal point. For 0.00012, the three zeros after the point bring it to -3,
  // making the number 0.12 times ten to the -3. For 120 it becomes 3.
  long long order = 0;
  bool seen_nonzero = false;
  bool in_fraction = false;
  size_t i = number.starts_with('-') ? 1 : 0;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    const char c = number[i];
    if (c == '.') {
      in_fraction = true;
    } else if (!seen_nonzero && c != '0') {
      seen_nonzero = true;
      if (!in_fraction) ++order;
    } else if (seen_nonzero ? !in_fraction : in_fraction) {
      order += seen_nonzero ? 1 : -1;
    }
  }
  if (i < number.size()) {
    ++i;
    const bool negative = number[i] == '-';
    if (number[i] == '-' || number[i] == '+') ++i;
    long long exponent = 0;
    // The exponent stops growing once it reaches a billion, which keeps it from overflowing
    // however many digits follow.
    for (; i < number.size() && exponent < 1'000'000'000; ++i) {
      exponent = exponent * 10 + (number[i] - '0');
    }
    order += negative ? -exponent : exponent;
  }
  // An order of zero or less means the value is below 0.1. Since this is only asked for
  // out-of-range results, such a number underflowed rather than overflowed.
  return order <= 0;
}

// Reads one whole document by advancing |pos_| through |text_|. Open containers live in a vector
// of Frames rather than on the call stack.
class Parser {
 public:
  Parser(std::string_view text, bool allow_trailing_commas)
      : text_(text), allow_trailing_commas_(allow_trailing_commas) {}

  NodePtr Parse();

 private:
  // An open object or array and, for an object, the key of the member whose
  // value is being read.
  struct Frame {
    NodePtr container;
    // One string is reused for each member's key in turn, and Attach moves it out.
    std::string key;
  };

  // Converting to unsigned char keeps bytes of 0x80 and above from turning negative, which would
  // clash with kEnd and with the control-character test in ParseString.
  int Peek() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : kEnd; }
  bool Consume(char c);
  void SkipWhitespace();
  bool ReadMemberName(std::string& key);
  static void Attach(Frame& frame, NodePtr value);
  static char Closer(const Frame& frame);

  NodePtr ParseScalar();
  NodePtr ParseLiteral(std::string_view word, NodePtr value);
  NodePtr ParseNumber();
  bool ParseString(std::string& out);
  bool ParseEscape(std::string& out);
  bool ParseHex4(char16_t& unit);

  std::string_view text_;
  size_t pos_ = 0;
  const bool allow_trailing_commas_;
};

bool Parser::Consume(char c) {
  if (Peek() != static_cast<unsigned char>(c)) return false;
  ++pos_;
  return true;
}

void Parser::SkipWhitespace() {
  while (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r') ++pos_;
}

// Reads a member's key and colon, then leaves |pos_| at the member's value. The key is cleared
// first because Attach left it moved-from.
bool Parser::ReadMemberName(std::string& key) {
  key.clear();
  if (!ParseString(key)) return false;
  SkipWhitespace();
  if (!Consume(':')) return false;
  SkipWhitespace();
  return true;
}

void Parser::Attach(Frame& frame, NodePtr value) {
  value->parent = frame.container.get();
  // insert_or_assign makes the last of any duplicate keys win.
  if (frame.container->type == VTYPE_DICTIONARY) {
    frame.container->dict.insert_or_assign(std::move(frame.key), std::move(value));
  } else {
    frame.container->list.push_back(std::move(value));
  }
}

char Parser::Closer(const Frame& frame) {
  return frame.container->type == VTYPE_DICTIONARY ? '}' : ']';
}

NodePtr Parser::Parse() {
  if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;  // a byte-order mark, as Chromium skips
  std::vector<Frame> stack;
  SkipWhitespace();
  for (;;) {
    // A value starts here.
    NodePtr value;
    const int c = Peek();
    if (c == '{' || c == '[') {
      // Depth is checked before a container opens, so the stack never holds more than kMaxDepth
      // frames.
      if (stack.size() >= kMaxDepth) return nullptr;
      ++pos_;
      stack.push_back({c == '{' ? cef_values::MakeDict() : cef_values::MakeList(), {}});
      SkipWhitespace();
      // An empty container such as "{}" or "[]" is complete at once. Otherwise an object must read
      // its first key, and the loop goes back to read the first value.
      if (!Consume(Closer(stack.back()))) {
        if (c == '{' && !ReadMemberName(stack.back().key)) return nullptr;
        continue;
      }
      value = std::move(stack.back().container);
      stack.pop_back();
    } else {
      value = ParseScalar();
      if (!value) return nullptr;
    }
    // |value| is complete: attach it, closing every container that ends
    // after it, until another value has to be read.
    for (;;) {
      // The outermost value ends the document and only whitespace may follow it, so "1 2" fails.
      if (stack.empty()) {
        SkipWhitespace();
        return pos_ == text_.size() ? value : nullptr;
      }
      Frame& top = stack.back();
      Attach(top, std::move(value));
      SkipWhitespace();
      if (Consume(',')) {
        SkipWhitespace();
        // After a comma, a closer is accepted only when trailing commas are allowed: "[1,]" then
        // closes the array. Without that option, ']' fails as the start of a value and '}' fails
        // as a key.
        if (!allow_trailing_commas_ || !Consume(Closer(top))) {
          if (top.container->type == VTYPE_DICTIONARY && !ReadMemberName(top.key)) return nullptr;
          break;
        }
      } else if (!Consume(Closer(top))) {
        // Neither a comma nor the right closer follows the value, so "[1 2" or "[1}" fails here.
        return nullptr;
      }
      // The closed container is itself a complete value, and the next pass attaches it to the
      // container below.
      value = std::move(top.container);
      stack.pop_back();
    }
  }
}

NodePtr Parser::ParseScalar() {
  switch (Peek()) {
    case '"': {
      std::string text;
      return ParseString(text) ? cef_values::MakeString(std::move(text)) : nullptr;
    }
    case 't':
      return ParseLiteral("true", cef_values::MakeBool(true));
    case 'f':
      return ParseLiteral("false", cef_values::MakeBool(false));
    case 'n':
      return ParseLiteral("null", cef_values::MakeNull());
    default:
      // A number must start with '-' or a digit, so "+1" and ".5" fail.
      return Peek() == '-' || IsDigit(Peek()) ? ParseNumber() : nullptr;
  }
}

NodePtr Parser::ParseLiteral(std::string_view word, NodePtr value) {
  // This is only a prefix check: "truex" reads as true here and then fails when the caller finds
  // 'x' where a comma, closer or the end should be.
  if (!text_.substr(pos_).starts_with(word)) return nullptr;
  pos_ += word.size();
  return value;
}

// -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
NodePtr Parser::ParseNumber() {
  const size_t start = pos_;
  Consume('-');
  // A leading zero takes no more digits, so "01" reads 0 and then fails on the '1' in the caller.
  if (!Consume('0')) {
    if (!IsDigit(Peek())) return nullptr;
    while (IsDigit(Peek())) ++pos_;
  }
  bool integral = true;
  if (Consume('.')) {
    integral = false;
    if (!IsDigit(Peek())) return nullptr;
    while (IsDigit(Peek())) ++pos_;
  }
  if (Consume('e') || Consume('E')) {
    integral = false;
    if (!Consume('+')) Consume('-');
    if (!IsDigit(Peek())) return nullptr;
    while (IsDigit(Peek())) ++pos_;
  }
  const std::string_view number = text_.substr(start, pos_ - start);
  const char* first = number.data();
  const char* last = first + number.size();
  // An integral literal beyond the int range, such as 3000000000, falls through and becomes a
  // double.
  if (integral) {
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc() && end == last) return cef_values::MakeInt(value);
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (end != last) return nullptr;
  // from_chars reports out of range for both overflow and underflow. An underflow becomes a zero
  // keeping the number's sign; an overflow fails.
  if (error == std::errc::result_out_of_range) {
    if (!IsTooSmallForDouble(number)) return nullptr;
    value = number.starts_with('-') ? -0.0 : 0.0;
  } else if (error != std::errc() || !std::isfinite(value)) {
    return nullptr;
  }
  return cef_values::MakeDouble(value);
}

bool Parser::ParseString(std::string& out) {
  if (!Consume('"')) return false;
  for (;;) {
    const int c = Peek();
    // An unterminated string, or a raw control character below 0x20, fails. Other bytes, including
    // multibyte UTF-8, are copied as they are.
    if (c == kEnd || c < 0x20) return false;
    ++pos_;
    if (c == '"') return true;
    if (c == '\\') {
      if (!ParseEscape(out)) return false;
    } else {
      out += static_cast<char>(c);
    }
  }
}

bool Parser::ParseEscape(std::string& out) {
  const int c = Peek();
  ++pos_;
  switch (c) {
    case '"':
    case '\\':
    case '/':
      out += static_cast<char>(c);
      return true;
    case 'b':
      out += '\b';
      return true;
    case 'f':
      out += '\f';
      return true;
    case 'n':
      out += '\n';
      return true;
    case 'r':
      out += '\r';
      return true;
    case 't':
      out += '\t';
      return true;
    case 'u':
      break;
    default:
      return false;
  }
  char16_t units[2] = {};
  if (!ParseHex4(units[0])) return false;
  size_t count = 1;
  if (units[0] >= 0xDC00 && units[0] <= 0xDFFF) return false;
  if (units[0] >= 0xD800 && units[0] <= 0xDBFF) {
    if (!Consume('\\') || !Consume('u') || !ParseHex4(units[1])) return false;
    if (units[1] < 0xDC00 || units[1] > 0xDFFF) return false;
    count = 2;
  }
  out += cef_internal::Utf16ToUtf8(std::u16string_view(units, count));
  return true;
}

bool Parser::ParseHex4(char16_t& unit) {
  // Fewer than four characters left fails. from_chars must also consume exactly four hex digits,
  // so "12g4" or a sign fails.
  if (text_.size() - pos_ < 4) return false;
  const char* first = text_.data() + pos_;
  uint16_t value = 0;
  const auto [end, error] = std::from_chars(first, first + 4, value, 16);
  if (error != std::errc() || end != first + 4) return false;
  unit = value;
  pos_ += 4;
  return true;
}

NodePtr ParseUtf8(std::string_view text, cef_json_parser_options_t options) {
  return Parser(text, (options & JSON_PARSER_ALLOW_TRAILING_COMMAS) != 0).Parse();
}

CefRefPtr<CefValue> Wrap(NodePtr node) {
  if (!node) return nullptr;
  return new CefValueImpl(cef_values::NodeHandle::Holding(std::move(node)));
}

}  // namespace

// The string is converted to UTF-8 and parsed without the well-formedness check that the byte
// overload makes.
CefRefPtr<CefValue> CefParseJSON(const CefString& json_string, cef_json_parser_options_t options) {
  return Wrap(ParseUtf8(json_string.ToString(), options));
}

CefRefPtr<CefValue> CefParseJSON(const void* json, size_t json_size,
                                 cef_json_parser_options_t options) {
  // A null pointer with size zero reads as empty text, which then fails to parse as a value; a
  // null pointer with a size is refused.
  if (!json && json_size != 0) return nullptr;
  const std::string_view text(static_cast<const char*>(json), json_size);
  // Well-formed UTF-8 survives a round trip through UTF-16 unchanged; every
  // ill-formed sequence would come back as U+FFFD.
  if (cef_internal::Utf16ToUtf8(cef_internal::Utf8ToUtf16(text)) != text) return nullptr;
  return Wrap(ParseUtf8(text, options));
}
