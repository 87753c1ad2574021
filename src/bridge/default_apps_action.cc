// "openDefaultAppsSettings": the system's settings page where the user makes
// Tavrin the default browser.

#include "bridge/bridge_reply.h"
#include "bridge/default_apps.h"
#include "browser/tavrin_handler.h"

void TavrinHandler::ActionOpenDefaultAppsSettings(const BridgeQuery& query) {
  ReplyStatus(query.callback, OpenDefaultAppsSettings(shellOpen));
}
