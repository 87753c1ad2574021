#ifndef TAVRIN_BRIDGE_IMAGE_PICK_H_
#define TAVRIN_BRIDGE_IMAGE_PICK_H_

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_values.h"

// The largest picture the interface page may be given: 1.5 MiB.
inline constexpr uintmax_t kMaxProfileImageBytes = 1572864;

// The answer to the image pick for the paths the file dialog returned:
// {"ok":true,"dataUrl":...} with the whole first file as a data URL, or
// {"ok":false,"reason":...} with "cancelled" (no path), "read-failed",
// "too-large" (checked before the type) or "invalid-type" (only .png,
// .webp, .jpg and .jpeg, in any case). No answer names the file.
CefRefPtr<CefDictionaryValue> BuildImagePickAnswer(const std::vector<CefString>& paths);

// The answer for a pick that ended without a file.
CefRefPtr<CefDictionaryValue> ImagePickCancelled();

// Exactly |size| bytes (at most kMaxProfileImageBytes) from |in| followed by
// its end; nothing when the stream fails, ends early or holds more. Reads at
// most |size| + 1 bytes, so a file that grew after its size was checked
// costs no more than that.
std::optional<std::string> ReadExactly(std::istream& in, uintmax_t size);

#endif  // TAVRIN_BRIDGE_IMAGE_PICK_H_
