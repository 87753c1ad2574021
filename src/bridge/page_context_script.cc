/*
 * Joins the collector, the token and the tail into one script, reserving the total size before the
 * three appends.
 */
#include "bridge/page_context_script.h"

#include "bridge/page_context_collector_script.h"

std::string BuildPageContextScript(std::string_view token) {
  std::string script;
  script.reserve(kPageContextCollectorScript.size() + token.size() + kPageContextScriptTail.size());
  script.append(kPageContextCollectorScript);
  script.append(token);
  script.append(kPageContextScriptTail);
  return script;
}
