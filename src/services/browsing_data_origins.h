#ifndef TAVRIN_SERVICES_BROWSING_DATA_ORIGINS_H_
#define TAVRIN_SERVICES_BROWSING_DATA_ORIGINS_H_

#include <string>
#include <vector>

#include "include/cef_values.h"

// The origins whose site storage is cleared: of the first 100 entries of
// |origins| (none when it is not a list), each string that is an http or
// https URL of at most 2048 bytes, as written.
std::vector<std::string> SelectOriginsToClear(CefRefPtr<CefValue> origins);

#endif  // TAVRIN_SERVICES_BROWSING_DATA_ORIGINS_H_
