/*
 * Recognises and normalises IP address hosts. An IPv4 host has one to four dot-separated parts in
 * decimal, octal or hex, the last part filling all bytes the earlier ones leave, and is written as
 * four decimal bytes. IPv6 text is parsed into eight 16-bit groups, with "::" expanded and an
 * optional dotted IPv4 tail, and written back in lower-case hex with the longest zero run
 * compressed.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "url_canon.h"

namespace url_canon {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One part of an IPv4 host. Values above 32 bits are clamped to 2^32, which
// every caller refuses, so long digit strings cannot overflow.
std::optional<uint64_t> ParseIPv4Number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int radix = 10;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    radix = 16;
    text.remove_prefix(2);
  } else if (text.size() >= 2 && text[0] == '0') {
    radix = 8;
    text.remove_prefix(1);
  }
  // Clamping keeps value * radix within 64 bits, as at most 2^32 * 16 is ever computed.
  constexpr uint64_t kTooBig = uint64_t{1} << 32;
  uint64_t value = 0;
  for (char c : text) {
    const int digit = HexValue(c);
    if (digit < 0 || digit >= radix) return std::nullopt;
    value = std::min(value * radix + digit, kTooBig);
  }
  return value;
}

bool EndsInNumber(std::string_view last) {
  if (last.empty()) return false;
  // A last part of plain digits counts as a number even when it fails to parse, so "1.09" is an
  // invalid address (09 is bad octal) rather than a host name.
  bool all_digits = true;
  for (char c : last) all_digits = all_digits && IsDigit(c);
  return all_digits || ParseIPv4Number(last).has_value();
}

std::vector<std::string_view> SplitDots(std::string_view host) {
  // Always returns at least one part: "a." gives "a" and an empty part, and "" gives one empty
  // part.
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = host.find('.', start);
    parts.push_back(host.substr(start, dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

void AppendHex(uint16_t value, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  bool started = false;
  for (int shift = 12; shift >= 0; shift -= 4) {
    const int digit = (value >> shift) & 0xF;
    // Leading zero digits are skipped but the last digit is always written, so 0 becomes "0" and
    // 0x0abc becomes "abc".
    started = started || digit != 0 || shift == 0;
    if (started) out += kHex[digit];
  }
}

using IPv6Address = std::array<uint16_t, 8>;

// Reads the dotted IPv4 tail of an IPv6 address into two groups.
bool ParseIPv6Tail(std::string_view text, size_t& p, IPv6Address& address, int& piece) {
  if (piece > 6) return false;
  int numbers_seen = 0;
  while (p < text.size()) {
    if (numbers_seen > 0) {
      if (text[p] != '.' || numbers_seen >= 4) return false;
      ++p;
    }
    if (p >= text.size() || !IsDigit(text[p])) return false;
    int number = -1;
    while (p < text.size() && IsDigit(text[p])) {
      const int digit = text[p] - '0';
      if (number == 0) return false;  // no leading zeros
      number = number < 0 ? digit : number * 10 + digit;
      if (number > 255) return false;
      ++p;
    }
    address[piece] = static_cast<uint16_t>(address[piece] * 0x100 + number);
    ++numbers_seen;
    if (numbers_seen == 2 || numbers_seen == 4) ++piece;
  }
  return numbers_seen == 4;
}

std::optional<IPv6Address> ParseIPv6(std::string_view text) {
  IPv6Address address{};
  int piece = 0;
  int compress = -1;
  size_t p = 0;
  // A leading "::" reserves group 0 as a zero and marks compression from group 1.
  if (!text.empty() && text[0] == ':') {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    p = 2;
    compress = ++piece;
  }
  while (p < text.size()) {
    if (piece == 8) return std::nullopt;
    // A second "::" is refused. The "::" itself takes one group, so it must stand for at least one
    // zero: seven groups and a "::" leave piece at 8, and any group after that fails.
    if (text[p] == ':') {
      if (compress != -1) return std::nullopt;
      ++p;
      compress = ++piece;
      continue;
    }
    int value = 0;
    int length = 0;
    while (length < 4 && p < text.size() && HexValue(text[p]) >= 0) {
      value = value * 16 + HexValue(text[p]);
      ++p;
      ++length;
    }
    // Digits followed by '.' begin the IPv4 tail; they were read as hex, so the position is wound
    // back to read them again as decimal.
    if (p < text.size() && text[p] == '.') {
      if (length == 0) return std::nullopt;
      p -= length;
      if (!ParseIPv6Tail(text, p, address, piece)) return std::nullopt;
      break;
    }
    // A single ':' must be followed by more text, so "1::2:" is refused.
    if (p < text.size() && text[p] == ':') {
      ++p;
      if (p >= text.size()) return std::nullopt;
    } else if (p < text.size()) {
      return std::nullopt;
    }
    address[piece++] = static_cast<uint16_t>(value);
  }
  // Groups written after the "::" are moved to the end, last first: "1::2" leaves piece 3 and
  // compress 2, so group 2 moves to 7, giving 1,0,0,0,0,0,0,2.
  if (compress != -1) {
    int swaps = piece - compress;
    for (int i = 7; i != 0 && swaps > 0; --i, --swaps) {
      std::swap(address[i], address[compress + swaps - 1]);
    }
  } else if (piece != 8) {
    return std::nullopt;
  }
  return address;
}

}  // namespace

IPv4Result CanonicalizeIPv4(std::string_view host, std::string& out) {
  std::vector<std::string_view> parts = SplitDots(host);
  // One trailing dot is ignored, so "1.2.3.4." is still an address.
  if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
  if (!EndsInNumber(parts.back())) return IPv4Result::kNotAnAddress;
  if (parts.size() > 4) return IPv4Result::kInvalid;
  std::vector<uint64_t> numbers;
  for (std::string_view part : parts) {
    const std::optional<uint64_t> number = ParseIPv4Number(part);
    if (!number) return IPv4Result::kInvalid;
    numbers.push_back(*number);
  }
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return IPv4Result::kInvalid;
  }
  // The last part fills the bytes that the earlier parts leave.
  const size_t last_bytes = 5 - numbers.size();
  if (numbers.back() >= (uint64_t{1} << (8 * last_bytes))) return IPv4Result::kInvalid;
  uint64_t address = numbers.back();
  for (size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift != 0) out += '.';
  }
  return IPv4Result::kAddress;
}

bool CanonicalizeIPv6(std::string_view text, std::string& out) {
  const std::optional<IPv6Address> address = ParseIPv6(text);
  if (!address) return false;
  // The first of the longest runs of two or more zero groups becomes "::".
  int compress = -1;
  int longest = 1;
  for (int i = 0; i < 8;) {
    int run = 0;
    while (i + run < 8 && (*address)[i + run] == 0) ++run;
    if (run > longest) {
      longest = run;
      compress = i;
    }
    i += run > 0 ? run : 1;
  }
  out += '[';
  for (int i = 0; i < 8; ++i) {
    if (i == compress) {
      // At group 0 both colons are written here; elsewhere the ':' after the previous group
      // supplies the first, so a run at the end gives "1::".
      out += i == 0 ? "::" : ":";
      // The skip jumps past the run: groups 0,0,1,0,0,0,0,1 compress the four-group run at 3 into
      // "[0:0:1::1]".
      i += longest - 1;
      continue;
    }
    AppendHex((*address)[i], out);
    if (i != 7) out += ':';
  }
  out += ']';
  return true;
}

}  // namespace url_canon
