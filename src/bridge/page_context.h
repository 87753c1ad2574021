#ifndef TAVRIN_BRIDGE_PAGE_CONTEXT_H_
#define TAVRIN_BRIDGE_PAGE_CONTEXT_H_

#include <string>

#include "include/cef_values.h"

// The assistant's view of a page, built from the snapshot that the page's
// collector delivered. Nothing of the snapshot is trusted: texts over their
// bounds refuse the whole snapshot, counts are clamped, list entries of the
// wrong kind or size are dropped, and "url" is |frame_url|, the URL of the
// frame that delivered it. Null when a text is over its bound.
CefRefPtr<CefDictionaryValue> BuildPageContext(CefRefPtr<CefDictionaryValue> snapshot,
                                               const std::string& frame_url);

#endif  // TAVRIN_BRIDGE_PAGE_CONTEXT_H_
