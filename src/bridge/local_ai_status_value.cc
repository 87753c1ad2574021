/*
 * Flattens a LocalAiSnapshot into the dictionary the interface page reads, with one key for each
 * field.
 */
#include "bridge/local_ai_status_value.h"

CefRefPtr<CefDictionaryValue> LocalAiSnapshotToValue(const LocalAiSnapshot& snapshot) {
  CefRefPtr<CefDictionaryValue> value = CefDictionaryValue::Create();
  value->SetString("state", snapshot.state);
  value->SetString("modelName", snapshot.modelName);
  value->SetString("modelPath", snapshot.modelPath);
  value->SetString("error", snapshot.error);
  // The byte counts go out as doubles because CefDictionaryValue's SetInt holds only 32 bits, and
  // a model of several GiB would not fit.
  value->SetDouble("receivedBytes", static_cast<double>(snapshot.receivedBytes));
  value->SetDouble("totalBytes", static_cast<double>(snapshot.totalBytes));
  value->SetDouble("bytesPerSecond", snapshot.bytesPerSecond);
  value->SetBool("installed", snapshot.installed);
  value->SetBool("runtimeAvailable", snapshot.runtimeAvailable);
  value->SetBool("running", snapshot.running);
  value->SetBool("busy", snapshot.busy);
  return value;
}
