#ifndef CEF_SRC_URL_CANON_H_
#define CEF_SRC_URL_CANON_H_

// Pieces of the URL canonicaliser behind CefParseURL. All text is UTF-8; the
// functions append to |out| and report failure with false.

#include <string>
#include <string_view>

namespace url_canon {

// Which characters a URL component percent-encodes (besides everything below
// 0x20 and from 0x7F up, which every set escapes).
enum class EscapeSet {
  kUserinfo,      // the path set plus / : ; = @ [ \ ] |
  kPath,          // space " # < > ? ^ ` { }
  kQuery,         // space " # < >
  kSpecialQuery,  // the query set plus ' (http, https, ws, wss, ftp, file)
  kFragment,      // space " < > `
  kOpaquePath,    // nothing more: the path of a scheme without authority
};

void AppendEscaped(std::string_view text, EscapeSet set, std::string& out);

// The path of a URL with an authority: backslashes become slashes, "." and
// ".." segments (also as %2e) are resolved, an empty path becomes "/".
void AppendCanonicalPath(std::string_view path, std::string& out);

// A host of an authority-based URL: percent-decoded, converted to ASCII with
// IDNA when it is not ASCII, lower-cased, IPv4 and [IPv6] forms normalised.
// An empty host is canonical (empty) only when |allow_empty| is set.
bool CanonicalizeHost(std::string_view host, bool allow_empty, std::string& out);

// A host name that is not ASCII, in UTF-8, to ASCII by UTS #46 with
// non-transitional processing, as Chromium converts it: each label that is
// not ASCII becomes "xn--" Punycode. False when the name cannot be mapped.
bool IdnaToAscii(std::string_view utf8, std::string& ascii);

enum class IPv4Result { kNotAnAddress, kAddress, kInvalid };
// Recognises the host forms that name an IPv4 address (one to four parts,
// each decimal, octal with a leading 0 or hexadecimal with 0x) and writes the
// dotted decimal form. A host whose last part is not a number is a name.
IPv4Result CanonicalizeIPv4(std::string_view host, std::string& out);

// |address| is the text between the brackets. Writes it in brackets, in lower
// case, with the longest run of zero groups compressed.
bool CanonicalizeIPv6(std::string_view address, std::string& out);

}  // namespace url_canon

#endif  // CEF_SRC_URL_CANON_H_
