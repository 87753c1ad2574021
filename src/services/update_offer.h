#ifndef TAVRIN_SERVICES_UPDATE_OFFER_H_
#define TAVRIN_SERVICES_UPDATE_OFFER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "include/cef_values.h"

// What an update manifest offers: a version and the installer that brings
// it, checked by the same rules when the manifest arrives and when the
// interface page asks to install it.

// The largest installer accepted: 2 GiB.
inline constexpr uint64_t kMaxInstallerBytes = 2'147'483'648;
// The largest manifest accepted.
inline constexpr size_t kMaxManifestBytes = 65536;
// How long the manifest's request may run in all.
inline constexpr int64_t kUpdateCheckDeadlineMs = 30000;

struct UpdateOffer {
  std::string version;
  std::string installerUrl;
  std::string sha256;  // as written, either case
  uint64_t bytes = 0;
  std::string releaseName;  // "Tavrin " and the version when the manifest has none
  std::string channel;      // "stable" when the manifest has none
};

// Exactly 64 ASCII hexadecimal digits, either case.
bool IsSha256Hex(std::string_view text);

// A valid version, a trusted installer URL, a SHA-256 digest and a size of
// 1 to kMaxInstallerBytes.
bool IsValidInstaller(std::string_view version, std::string_view installer_url,
                      std::string_view sha256, uint64_t bytes);

// The same version, installer URL, digest (as written) and size.
bool IsSameInstaller(const UpdateOffer& a, const UpdateOffer& b);

// The offer of a manifest body (UTF-8 JSON object); nothing when it is not
// one or any field breaks its rule.
std::optional<UpdateOffer> ParseUpdateManifest(std::string_view body);

// Answers of "checkForUpdates". Without an offer: the current version,
// |status| ("not-configured", "network-error" or "invalid-manifest") and
// "available" false.
CefRefPtr<CefDictionaryValue> UpdateCheckWithoutOffer(const std::string& current_version,
                                                      const std::string& status);
// With one: status "ok", the offer's fields, and "available" when it is
// newer than the current version.
CefRefPtr<CefDictionaryValue> UpdateCheckWithOffer(const std::string& current_version,
                                                   const UpdateOffer& offer);

#endif  // TAVRIN_SERVICES_UPDATE_OFFER_H_
