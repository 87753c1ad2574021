#ifndef TAVRIN_LOCAL_AI_LOCAL_AI_SETTINGS_H_
#define TAVRIN_LOCAL_AI_LOCAL_AI_SETTINGS_H_

#include <windows.h>

#include "local_ai/model_source.h"

// What the service may be told from outside. The defaults are the product's
// values; tests point the model source at a loopback server and shorten the
// server's readiness poll, whose full length (two minutes) would only make
// the "never ready" case slow.
struct LocalAiSettings {
  ModelSource modelSource = ProductionModelSource();
  int readinessPasses = 240;
  DWORD readinessIntervalMs = 500;
};

#endif  // TAVRIN_LOCAL_AI_LOCAL_AI_SETTINGS_H_
