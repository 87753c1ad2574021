/*
 * Builds the getApplicationVersion answer from defaults derived from |current_version|, and
 * replaces the release name and channel together only when the configuration's version string
 * equals the current one and both of its values pass their checks.
 */
#include "bridge/application_version_answer.h"

#include "common/json_util.h"
#include "common/text_checks.h"
#include "services/update_config.h"

CefRefPtr<CefDictionaryValue> ApplicationVersionAnswer(const std::string& current_version,
                                                       CefRefPtr<CefDictionaryValue> config) {
  CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
  answer->SetString("currentVersion", current_version);
  answer->SetString("releaseName", "Tavrin " + current_version);
  answer->SetString("channel", "stable");
  // The text as written: "01.2.3" describes no version "1.2.3".
  if (config && config->GetType("version") == VTYPE_STRING &&
      config->GetString("version").ToString() == current_version) {
    const std::string release_name = GetDictString(config, "releaseName");
    const std::string channel = GetDictString(config, "channel");
    // Both checks must pass. One bad value keeps both defaults, so a configured name is never
    // paired with a default channel or the reverse.
    if (IsPrintableToken(release_name) && IsValidChannel(channel)) {
      answer->SetString("releaseName", release_name);
      answer->SetString("channel", channel);
    }
  }
  return answer;
}
