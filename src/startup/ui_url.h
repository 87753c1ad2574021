#ifndef TAVRIN_STARTUP_UI_URL_H_
#define TAVRIN_STARTUP_UI_URL_H_

#include <string>
#include <string_view>

// The interface page's URL: the tavrin-ui-url switch unchanged, else the file
// URL of app\src\index.html beside the executable with the start URL as its
// "open" parameter, else about:blank.
std::string ResolveUiUrl(const std::string& start_url);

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
// without an origin) exactly the same URL. The one rule for both what the
// interface browser may show and whose queries speak for the interface.
bool ShowsInterfacePage(std::string_view page_url, const InterfacePage& page);

#endif  // TAVRIN_STARTUP_UI_URL_H_
