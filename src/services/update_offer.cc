/*
 * Turns a manifest body into an UpdateOffer, rejecting the whole manifest when any field breaks
 * its rule, and fills the defaults only after that. IsValidInstaller is the single rule set.
 * IsSameInstaller compares two offers field by field, with strings as written. The two answer
 * builders share one base: the answer with an offer starts from the answer without one and
 * overwrites its fields.
 */
#include "services/update_offer.h"

#include "common/json_util.h"
#include "common/text_checks.h"
#include "common/version.h"
#include "include/cef_parser.h"
#include "services/update_config.h"

namespace {

bool IsHexDigit(char c) {
  // Only ASCII ranges are tested, so the result does not depend on locale.
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

bool IsSha256Hex(std::string_view text) {
  // Length is checked first. A 63- or 65-character string fails without scanning; 64 hex digits of
  // either case pass.
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!IsHexDigit(c)) return false;
  }
  return true;
}

bool IsValidInstaller(std::string_view version, std::string_view installer_url,
                      std::string_view sha256, uint64_t bytes) {
  // The lower bound of 1 rejects a size of 0, which is also what a missing or unreadable "bytes"
  // field becomes.
  return IsValidVersion(version) && IsTrustedUpdateUrl(installer_url) && IsSha256Hex(sha256) &&
         bytes >= 1 && bytes <= kMaxInstallerBytes;
}

bool IsSameInstaller(const UpdateOffer& a, const UpdateOffer& b) {
  // Strings compare exactly, so a digest in upper case differs from the same digest in lower case.
  return a.version == b.version && a.installerUrl == b.installerUrl && a.sha256 == b.sha256 &&
         a.bytes == b.bytes;
}

std::optional<UpdateOffer> ParseUpdateManifest(std::string_view body) {
  // The length is passed, so the body need not be null-terminated.
  CefRefPtr<CefValue> value = CefParseJSON(body.data(), body.size(), JSON_PARSER_RFC);
  if (!value || value->GetType() != VTYPE_DICTIONARY) return std::nullopt;
  CefRefPtr<CefDictionaryValue> manifest = value->GetDictionary();
  UpdateOffer offer;
  offer.version = GetDictString(manifest, "version");
  offer.installerUrl = GetDictString(manifest, "installerUrl");
  offer.sha256 = GetDictString(manifest, "sha256");
  offer.bytes = GetDictUInt64(manifest, "bytes", 0);
  offer.releaseName = GetDictString(manifest, "releaseName");
  offer.channel = GetDictString(manifest, "channel");
  // releaseName and channel are checked only when present, since an empty value means absent and
  // gets a default.
  if (!offer.releaseName.empty() && !IsPrintableToken(offer.releaseName)) return std::nullopt;
  if (!offer.channel.empty() && !IsValidChannel(offer.channel)) return std::nullopt;
  if (!IsValidInstaller(offer.version, offer.installerUrl, offer.sha256, offer.bytes)) {
    return std::nullopt;
  }
  // The default name is built only after the version has passed validation.
  if (offer.releaseName.empty()) offer.releaseName = "Tavrin " + offer.version;
  if (offer.channel.empty()) offer.channel = "stable";
  return offer;
}

CefRefPtr<CefDictionaryValue> UpdateCheckWithoutOffer(const std::string& current_version,
                                                      const std::string& status) {
  CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
  answer->SetString("currentVersion", current_version);
  answer->SetBool("available", false);
  answer->SetString("status", status);
  return answer;
}

CefRefPtr<CefDictionaryValue> UpdateCheckWithOffer(const std::string& current_version,
                                                   const UpdateOffer& offer) {
  CefRefPtr<CefDictionaryValue> answer = UpdateCheckWithoutOffer(current_version, "ok");
  // "available" is true only when the offer is strictly newer: 2.5.0 against 2.4.6 gives true, and
  // an equal version gives false.
  answer->SetBool("available", CompareVersions(offer.version, current_version) > 0);
  answer->SetString("version", offer.version);
  answer->SetString("releaseName", offer.releaseName);
  answer->SetString("installerUrl", offer.installerUrl);
  answer->SetString("sha256", offer.sha256);
  answer->SetString("channel", offer.channel);
  // The size is stored as a double, so it is written with a fraction ("1234.0"). Every size up to
  // kMaxInstallerBytes is exact in a double.
  answer->SetDouble("bytes", static_cast<double>(offer.bytes));
  return answer;
}
