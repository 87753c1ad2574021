#ifndef TAVRIN_POPOVER_POPOVER_KINDS_H_
#define TAVRIN_POPOVER_POPOVER_KINDS_H_

#include <string_view>

// The toolbar popovers: "ai", "address-suggestions", "credential-save" and
// "device-chooser" are pages shown in the popover browser; "downloads" and
// "site-info" are drawn by the native popover. Kinds are matched exactly.
bool IsToolbarPopoverKind(std::string_view kind);
bool IsNativePopoverKind(std::string_view kind);

// The corner ellipse, in DIP, that matches the page's corner radius.
int PopoverCornerSize(std::string_view kind);

// The address suggestions leave the keyboard to the interface page, which
// drives their highlight.
bool IsPopoverFocusable(std::string_view kind);
// Whether the shown page takes the keyboard focus: the suggestions and the
// offer to save a password leave it where the user types, in the interface.
bool PopoverTakesFocus(std::string_view kind);

#endif  // TAVRIN_POPOVER_POPOVER_KINDS_H_
