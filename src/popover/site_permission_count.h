#ifndef TAVRIN_POPOVER_SITE_PERMISSION_COUNT_H_
#define TAVRIN_POPOVER_SITE_PERMISSION_COUNT_H_

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

// The number of remembered decisions (keys "origin|kind") for the origin of
// the page at |page_url|. Both origins are normalised before they are
// compared: the prompt stores the origin as the runtime gives it, with a
// trailing "/", the chooser stores it normalised. 0 for a page that has no
// web origin.
size_t CountPermissionDecisions(const std::map<std::string, std::string>& decisions,
                                std::string_view page_url);

#endif  // TAVRIN_POPOVER_SITE_PERMISSION_COUNT_H_
