/*
 * Picks the sender role, which needs a matching browser and page, and otherwise gives web page.
 */
#include "bridge/bridge_sender.h"

BridgeSender ClassifySender(const BridgeSenderFacts& facts) {
  if (facts.is_popover_browser && facts.shows_popover_page) return BridgeSender::kPopover;
  if (facts.is_ui_browser && facts.shows_ui_page) return BridgeSender::kInterface;
  return BridgeSender::kWebPage;
}
