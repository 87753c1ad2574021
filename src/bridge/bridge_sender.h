#ifndef TAVRIN_BRIDGE_BRIDGE_SENDER_H_
#define TAVRIN_BRIDGE_BRIDGE_SENDER_H_

#include <string>
#include <string_view>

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

// The interface page as it was opened: the built-in file, or a page given on
// the command line.
struct InterfacePage {
  std::string url;
  bool from_switch = false;
};

// The page that this process opens as its interface.
InterfacePage CurrentInterfacePage();

// Whether |page_url| is the interface page: the same file for the built-in
// page (its query and fragment aside); for a page given on the command line
// the same file when it is a file, else the same origin, else (a page
// without an origin) exactly the same URL.
bool ShowsInterfacePage(std::string_view page_url, const InterfacePage& page);

#endif  // TAVRIN_BRIDGE_BRIDGE_SENDER_H_
