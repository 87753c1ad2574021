/*
 * Copies the hardware profile's fields into a new dictionary under the same names, the form the
 * interface page reads: byte counts as doubles, the processor count as an int and the flags as
 * booleans.
 */
#include "bridge/hardware_profile_value.h"

CefRefPtr<CefDictionaryValue> HardwareProfileToValue(const HardwareProfile& profile) {
  CefRefPtr<CefDictionaryValue> value = CefDictionaryValue::Create();
  value->SetString("cpuName", profile.cpuName);
  value->SetString("gpuName", profile.gpuName);
  value->SetString("grade", profile.grade);
  value->SetString("performance", profile.performance);
  value->SetDouble("memoryBytes", static_cast<double>(profile.memoryBytes));
  value->SetDouble("dedicatedGpuBytes", static_cast<double>(profile.dedicatedGpuBytes));
  value->SetDouble("freeDiskBytes", static_cast<double>(profile.freeDiskBytes));
  value->SetInt("logicalProcessors", static_cast<int>(profile.logicalProcessors));
  value->SetBool("vulkanAvailable", profile.vulkanAvailable);
  value->SetBool("canInstall", profile.canInstall);
  return value;
}
