/*
 * Writes one string preference into a CEF request context, skipping values that name no particular
 * device.
 */
#include "services/capture_device_preferences.h"

void SetStringPreference(CefRefPtr<CefRequestContext> context, const std::string& name,
                         const std::string& value) {
  if (!context || value.empty() || value == "default") return;
  if (!context->CanSetPreference(name)) return;
  CefRefPtr<CefValue> preference = CefValue::Create();
  preference->SetString(value);
  CefString error;
  // Neither the result of this call nor the text left in |error| is read.
  context->SetPreference(name, preference, error);
}
