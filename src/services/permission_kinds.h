#ifndef TAVRIN_SERVICES_PERMISSION_KINDS_H_
#define TAVRIN_SERVICES_PERMISSION_KINDS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The kind a media request (|media_flags|: the runtime's media access bits)
// is decided and remembered under: "camera-microphone", "camera",
// "microphone" or "screen-capture".
std::string PermissionKindFromFlags(uint32_t media_flags);

// The kinds a permission prompt (its permission request bits) asks for, each
// decided and remembered on its own: the kind of every set bit of a fixed
// order, in that order, then "other" once when any other bit is set or none
// is.
std::vector<std::string> PromptPermissionKinds(uint32_t flags);

// What the site wants to do, in Turkish, for the prompt's text.
std::wstring PermissionPhrase(std::string_view kind);

// The prompt's text: the origin, then everything the site wants of |kinds|
// (at least one) and a warning.
std::wstring PermissionPromptText(std::string_view origin, const std::vector<std::string>& kinds);

#endif  // TAVRIN_SERVICES_PERMISSION_KINDS_H_
