#ifndef TAVRIN_BRIDGE_LOCAL_AI_STATUS_VALUE_H_
#define TAVRIN_BRIDGE_LOCAL_AI_STATUS_VALUE_H_

#include "include/cef_values.h"
#include "local_ai/local_ai_snapshot.h"

// The local assistant's status as the interface page reads it: every key is
// always present; byte counts and the speed are numbers (doubles).
CefRefPtr<CefDictionaryValue> LocalAiSnapshotToValue(const LocalAiSnapshot& snapshot);

#endif  // TAVRIN_BRIDGE_LOCAL_AI_STATUS_VALUE_H_
