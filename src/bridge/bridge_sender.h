#ifndef TAVRIN_BRIDGE_BRIDGE_SENDER_H_
#define TAVRIN_BRIDGE_BRIDGE_SENDER_H_

// Who sent a query decides what it may ask for.
enum class BridgeSender { kPopover, kInterface, kWebPage };

// What is known about the browser and page a query came from. A role needs
// both: a popover or interface browser that has gone to another page (a link,
// a redirect, a page's own script) speaks as a web page.
struct BridgeSenderFacts {
  bool is_popover_browser = false;
  bool shows_popover_page = false;
  bool is_ui_browser = false;
  bool shows_ui_page = false;
};

// The popover test comes first.
BridgeSender ClassifySender(const BridgeSenderFacts& facts);

#endif  // TAVRIN_BRIDGE_BRIDGE_SENDER_H_
