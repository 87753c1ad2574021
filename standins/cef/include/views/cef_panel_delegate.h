/*
 * Declares a panel delegate that adds nothing to the view delegate's methods and defaults.
 */
#ifndef CEF_INCLUDE_VIEWS_CEF_PANEL_DELEGATE_H_
#define CEF_INCLUDE_VIEWS_CEF_PANEL_DELEGATE_H_

#include "include/views/cef_view_delegate.h"

class CefPanelDelegate : public CefViewDelegate {};

#endif  // CEF_INCLUDE_VIEWS_CEF_PANEL_DELEGATE_H_
