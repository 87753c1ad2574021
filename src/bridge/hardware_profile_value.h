#ifndef TAVRIN_BRIDGE_HARDWARE_PROFILE_VALUE_H_
#define TAVRIN_BRIDGE_HARDWARE_PROFILE_VALUE_H_

#include "include/cef_values.h"
#include "local_ai/hardware_profile.h"

// The computer's fitness for the local model as the interface page reads it:
// byte counts are numbers (doubles), the processor count an integer.
CefRefPtr<CefDictionaryValue> HardwareProfileToValue(const HardwareProfile& profile);

#endif  // TAVRIN_BRIDGE_HARDWARE_PROFILE_VALUE_H_
