#ifndef TAVRIN_LOCAL_AI_LOCAL_AI_SETTINGS_H_
#define TAVRIN_LOCAL_AI_LOCAL_AI_SETTINGS_H_

#include <windows.h>

#include <functional>

#include "local_ai/hardware_profile.h"
#include "local_ai/model_source.h"

// The product's readiness poll of a starting model server: at most this
// many /health checks, with a pause between them.
inline constexpr int kReadinessPasses = 240;
inline constexpr DWORD kReadinessIntervalMs = 500;

// What the service may be told from outside. The defaults are the product's
// values; tests point the model source at a loopback server, shorten the
// server's readiness poll, whose full length (two minutes) would only make
// the "never ready" case slow, give the hardware that the install decision
// is made on, and make closing the partial file fail.
struct LocalAiSettings {
  ModelSource modelSource = ProductionModelSource();
  int readinessPasses = kReadinessPasses;
  DWORD readinessIntervalMs = kReadinessIntervalMs;
  // Measures the computer's hardware before it is graded; empty: this
  // computer's.
  std::function<HardwareProfile()> measureHardware;
  // Closes the partial file once the transfer has ended; a failure means
  // its data may not be on disk. Tests make it fail.
  BOOL(WINAPI* closePartFile)(HANDLE file) = &CloseHandle;
};

#endif  // TAVRIN_LOCAL_AI_LOCAL_AI_SETTINGS_H_
