// Writes value trees as JSON the way Chromium's writer does: keys in sorted
// order, doubles in ECMAScript's shortest form, strings escaped so that the
// text can also sit inside an HTML <script> element.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "include/cef_parser.h"
#include "src/values_impl.h"

namespace {

using cef_values::Node;

// The same limit as the reader's, which also keeps the recursion bounded.
constexpr size_t kMaxDepth = 200;
constexpr std::string_view kLineEnding = "\r\n";
constexpr size_t kIndent = 3;

// Shortest digits that read back as |value|, laid out as ECMAScript's
// Number.prototype.toString does: plain notation for decimal exponents from
// -7 to 20, otherwise "d.ddde+x". |value| must be finite.
std::string FormatDouble(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
  std::string_view scientific(buffer, static_cast<size_t>(result.ptr - buffer));
  std::string out;
  if (scientific.starts_with('-')) {
    out += '-';
    scientific.remove_prefix(1);
  }
  const size_t e = scientific.find('e');
  std::string digits;
  for (const char c : scientific.substr(0, e)) {
    if (c != '.') digits += c;
  }
  std::string_view exponent_text = scientific.substr(e + 1);
  if (exponent_text.starts_with('+')) exponent_text.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // the decimal point's place after the first digit
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, static_cast<size_t>(n));
    out += '.';
    out += digits.substr(static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += n - 1 >= 0 ? "e+" : "e-";
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

class Writer {
 public:
  explicit Writer(cef_json_writer_options_t options)
      : pretty_(options & JSON_WRITER_PRETTY_PRINT),
        preserve_double_type_(!(options & JSON_WRITER_OMIT_DOUBLE_TYPE_PRESERVATION)) {}

  bool WriteDocument(const Node& root) {
    if (!Write(root, 0)) return false;
    if (pretty_) text_ += kLineEnding;
    return true;
  }
  const std::string& text() const { return text_; }

 private:
  bool Write(const Node& node, size_t depth);
  bool WriteDict(const Node& node, size_t depth);
  bool WriteList(const Node& node, size_t depth);
  bool WriteDouble(double value);
  void WriteString(std::string_view utf8);
  // Between members: a line break and the indentation of |depth|.
  void BreakLine(size_t depth);

  const bool pretty_;
  const bool preserve_double_type_;
  std::string text_;
};

bool Writer::Write(const Node& node, size_t depth) {
  switch (node.type) {
    case VTYPE_NULL:
      text_ += "null";
      return true;
    case VTYPE_BOOL:
      text_ += node.bool_value ? "true" : "false";
      return true;
    case VTYPE_INT:
      text_ += std::to_string(node.int_value);
      return true;
    case VTYPE_DOUBLE:
      return WriteDouble(node.double_value);
    case VTYPE_STRING:
      WriteString(node.string_value);
      return true;
    case VTYPE_DICTIONARY:
      return depth < kMaxDepth && WriteDict(node, depth + 1);
    case VTYPE_LIST:
      return depth < kMaxDepth && WriteList(node, depth + 1);
    default:
      // Invalid values, and binary data, which has no JSON form.
      return false;
  }
}

bool Writer::WriteDict(const Node& node, size_t depth) {
  text_ += '{';
  bool first = true;
  for (const auto& [key, child] : node.dict) {
    if (!first) text_ += ',';
    first = false;
    BreakLine(depth);
    WriteString(key);
    text_ += pretty_ ? ": " : ":";
    if (!Write(*child, depth)) return false;
  }
  if (!node.dict.empty()) BreakLine(depth - 1);
  text_ += '}';
  return true;
}

bool Writer::WriteList(const Node& node, size_t depth) {
  text_ += '[';
  bool first = true;
  for (const auto& child : node.list) {
    if (!first) text_ += ',';
    first = false;
    BreakLine(depth);
    if (!Write(*child, depth)) return false;
  }
  if (!node.list.empty()) BreakLine(depth - 1);
  text_ += ']';
  return true;
}

void Writer::BreakLine(size_t depth) {
  if (!pretty_) return;
  text_ += kLineEnding;
  text_.append(depth * kIndent, ' ');
}

bool Writer::WriteDouble(double value) {
  if (!std::isfinite(value)) return false;
  // Without type preservation a whole number that a 64-bit integer holds is
  // written as an integer, as Chromium does.
  if (!preserve_double_type_ && value >= -9223372036854775808.0 && value < 9223372036854775808.0 &&
      std::floor(value) == value) {
    text_ += std::to_string(static_cast<int64_t>(value));
    return true;
  }
  std::string number = FormatDouble(value);
  // Keeps the number a double when it is read back.
  if (number.find_first_of(".eE") == std::string::npos) number += ".0";
  text_ += number;
  return true;
}

void Writer::WriteString(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  text_ += '"';
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    switch (c) {
      case '"':
        text_ += "\\\"";
        break;
      case '\\':
        text_ += "\\\\";
        break;
      case '\b':
        text_ += "\\b";
        break;
      case '\f':
        text_ += "\\f";
        break;
      case '\n':
        text_ += "\\n";
        break;
      case '\r':
        text_ += "\\r";
        break;
      case '\t':
        text_ += "\\t";
        break;
      case '<':  // so that "</script>" cannot end an enclosing script element
        text_ += "\\u003C";
        break;
      default:
        if (c < 0x20) {
          text_ += "\\u00";
          text_ += kHex[c >> 4];
          text_ += kHex[c & 0xF];
        } else if (utf8.substr(i).starts_with("\xE2\x80\xA8")) {
          // U+2028 and U+2029 end lines in older JavaScript.
          text_ += "\\u2028";
          i += 2;
        } else if (utf8.substr(i).starts_with("\xE2\x80\xA9")) {
          text_ += "\\u2029";
          i += 2;
        } else {
          text_ += static_cast<char>(c);
        }
    }
  }
  text_ += '"';
}

}  // namespace

CefString CefWriteJSON(CefRefPtr<CefValue> node, cef_json_writer_options_t options) {
  const Node* root = CefValueImpl::NodeOf(node);
  if (!root) return CefString();
  Writer writer(options);
  if (!writer.WriteDocument(*root)) return CefString();
  return CefString(writer.text());
}
