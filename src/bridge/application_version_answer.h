#ifndef TAVRIN_BRIDGE_APPLICATION_VERSION_ANSWER_H_
#define TAVRIN_BRIDGE_APPLICATION_VERSION_ANSWER_H_

#include <string>

#include "include/cef_values.h"

// The answer of "getApplicationVersion": the current version with its
// release name and channel. They are "Tavrin <version>" and "stable" unless
// |config| (update-config.json, or null) describes exactly this version
// with a printable "releaseName" and a valid "channel"; then both are the
// configuration's.
CefRefPtr<CefDictionaryValue> ApplicationVersionAnswer(const std::string& current_version,
                                                       CefRefPtr<CefDictionaryValue> config);

#endif  // TAVRIN_BRIDGE_APPLICATION_VERSION_ANSWER_H_
