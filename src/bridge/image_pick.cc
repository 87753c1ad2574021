/*
 * Turns the paths from the file dialog into the image pick's answer. It checks the first file's
 * size and extension, reads exactly that many bytes and returns them as a base64 data URL;
 * otherwise it returns ok false with a reason. ReadExactly does the bounded read on any stream.
 */
#include "bridge/image_pick.h"

#include <cwctype>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "include/cef_parser.h"

namespace {

// Every refusal has the same shape, ok false plus a reason word, and carries nothing about the
// file.
CefRefPtr<CefDictionaryValue> Refusal(const char* reason) {
  CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
  answer->SetBool("ok", false);
  answer->SetString("reason", reason);
  return answer;
}

// The picture's type from the file name's extension; empty for any other.
std::string ImageType(const std::filesystem::path& path) {
  std::wstring extension = path.extension().wstring();
  // Lower-cases each unit so ".PNG" and ".JpEg" match too; the extension is compared with its dot.
  for (wchar_t& unit : extension) unit = static_cast<wchar_t>(std::towlower(unit));
  if (extension == L".png") return "image/png";
  if (extension == L".webp") return "image/webp";
  if (extension == L".jpg" || extension == L".jpeg") return "image/jpeg";
  return {};
}

}  // namespace

CefRefPtr<CefDictionaryValue> ImagePickCancelled() { return Refusal("cancelled"); }

std::optional<std::string> ReadExactly(std::istream& in, uintmax_t size) {
  if (size > kMaxProfileImageBytes) return std::nullopt;
  // One byte more than |size| is asked for, so a stream holding more than the checked size shows
  // it. Example: size 3 on "abcd" reads 4 bytes, gcount is 4 rather than 3, and the read is
  // refused.
  std::string bytes(static_cast<size_t>(size) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Reaching the end early sets both eofbit and failbit, which is the expected outcome for a
  // stream holding exactly |size| bytes; only badbit, or failure without end of file, counts as an
  // error.
  if (in.bad() || (in.fail() && !in.eof())) return std::nullopt;
  if (static_cast<uintmax_t>(in.gcount()) != size) return std::nullopt;
  // Drops the spare byte, which stayed unfilled.
  bytes.resize(static_cast<size_t>(size));
  return bytes;
}

CefRefPtr<CefDictionaryValue> BuildImagePickAnswer(const std::vector<CefString>& paths) {
  if (paths.empty()) return ImagePickCancelled();
  // Only one file can be chosen; any further paths are ignored.
  const std::filesystem::path path(paths.front().ToWString());
  std::error_code error;
  // The size is taken before the file is opened, and the later read enforces it, so a file that
  // changed in between is refused.
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return Refusal("read-failed");
  // Size is checked before type, so a large file with a wrong extension reports too-large.
  if (size > kMaxProfileImageBytes) return Refusal("too-large");
  const std::string type = ImageType(path);
  if (type.empty()) return Refusal("invalid-type");

  // Others may go on reading and writing the file meanwhile.
  std::ifstream file(path, std::ios::binary);
  const std::optional<std::string> bytes = ReadExactly(file, size);
  if (!bytes) return Refusal("read-failed");

  CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
  answer->SetBool("ok", true);
  answer->SetString("dataUrl", "data:" + type + ";base64," +
                                   CefBase64Encode(bytes->data(), bytes->size()).ToString());
  return answer;
}
