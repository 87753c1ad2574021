#ifndef CEF_SRC_RENDER_WIDGET_SHAPE_H_
#define CEF_SRC_RENDER_WIDGET_SHAPE_H_

#include <windows.h>

// Gives the window that holds a render widget the widget's shape. A region
// cut into the widget (a page's rounded corners) would otherwise show the
// holding window's own unpainted pixels there, not what lies under it: its
// siblings are clipped by its whole rectangle. The holding window takes
// the widget's region, moved by the widget's place in it; a widget without
// one leaves it without one. Run whenever the widget's place or region
// changes (WM_WINDOWPOSCHANGED, which SetWindowRgn also sends).
void ShapeHolderLikeRenderWidget(HWND widget);

#endif  // CEF_SRC_RENDER_WIDGET_SHAPE_H_
