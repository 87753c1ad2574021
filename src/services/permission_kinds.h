#ifndef TAVRIN_SERVICES_PERMISSION_KINDS_H_
#define TAVRIN_SERVICES_PERMISSION_KINDS_H_

#include <cstdint>
#include <string>
#include <string_view>

// The kind a request is decided and remembered under. A media request
// (|media|: the runtime's media access bits) is "camera-microphone",
// "camera", "microphone" or "screen-capture"; a prompt (its permission
// request bits) takes the first kind of a fixed order whose bit is set, or
// "other".
std::string PermissionKindFromFlags(uint32_t flags, bool media);

// What the site wants to do, in Turkish, for the prompt's text.
std::wstring PermissionPhrase(std::string_view kind);

// The prompt's text: the origin, then what the site wants and a warning.
std::wstring PermissionPromptText(std::string_view origin, std::string_view kind);

#endif  // TAVRIN_SERVICES_PERMISSION_KINDS_H_
