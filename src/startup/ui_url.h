#ifndef TAVRIN_STARTUP_UI_URL_H_
#define TAVRIN_STARTUP_UI_URL_H_

#include <string>

// The interface page's URL: the tavrin-ui-url switch unchanged, else the file
// URL of app\src\index.html beside the executable with the start URL as its
// "open" parameter, else about:blank.
std::string ResolveUiUrl(const std::string& start_url);

// Whether |url| is the interface page, whatever its query and fragment.
bool IsInterfacePageUrl(const std::string& url);

#endif  // TAVRIN_STARTUP_UI_URL_H_
