#ifndef TAVRIN_BRIDGE_BRIDGE_ACTIONS_H_
#define TAVRIN_BRIDGE_BRIDGE_ACTIONS_H_

#include <optional>
#include <span>
#include <string_view>

#include "bridge/bridge_reply.h"
#include "bridge/bridge_sender.h"

// What each kind of sender may ask for. Names are matched byte for byte.

// A popover page's action and the popover kind it needs (empty: any kind).
struct PopoverActionRule {
  std::string_view action;
  std::string_view required_kind;
};
std::span<const PopoverActionRule> PopoverActions();
std::span<const std::string_view> InterfaceActions();
std::span<const std::string_view> WebPageActions();

// Null when |sender| may send |action| while the popover of |popover_kind|
// is shown (empty: none); else the refusal.
std::optional<BridgeFailure> CheckActionAllowed(BridgeSender sender, std::string_view action,
                                                std::string_view popover_kind);

#endif  // TAVRIN_BRIDGE_BRIDGE_ACTIONS_H_
