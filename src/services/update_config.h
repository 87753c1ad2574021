#ifndef TAVRIN_SERVICES_UPDATE_CONFIG_H_
#define TAVRIN_SERVICES_UPDATE_CONFIG_H_

#include <string>
#include <string_view>

#include "include/cef_values.h"

// Where the self-update looks: one update host, and the manifest URL from
// the tavrin-update-manifest switch or from "update-config.json" in the
// interface page's folder. Read anew on every call; UI thread.

// The only host from which a manifest or an installer is fetched.
inline constexpr std::string_view kUpdateHost = "updates.tavrin.app";

// An https URL on the update host, with no user name or password and the
// port empty or 443; path, query and fragment are free.
bool IsTrustedUpdateUrl(std::string_view url);

// "update-config.json" beside the executable in "app\src": 1 to 16384
// bytes of strict JSON whose top level is an object; null otherwise.
CefRefPtr<CefDictionaryValue> ReadUpdateConfig();

// The switch's URL when it is trusted, else the configuration's
// "manifestUrl" when it is; empty when neither is.
std::string GetUpdateManifestUrl();

// "stable" or "beta", exactly.
bool IsValidChannel(std::string_view channel);

#endif  // TAVRIN_SERVICES_UPDATE_CONFIG_H_
