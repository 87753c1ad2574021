#ifndef TAVRIN_POPOVER_TOOLBAR_POPOVER_MESSAGES_H_
#define TAVRIN_POPOVER_TOOLBAR_POPOVER_MESSAGES_H_

#include <windows.h>

// The native popover's own timers and messages.

// Timer 1 steps the opening animation.
inline constexpr UINT_PTR kAnimationTimer = 1;
inline constexpr UINT kAnimationPeriodMs = 16;
// Timer 2 ends a pending dismissal.
inline constexpr UINT_PTR kDismissTimer = 2;
inline constexpr UINT kDismissDelayMs = 80;

// Posted by Show: from its arrival on, losing the activation dismisses.
inline constexpr UINT kMessageShown = WM_APP + 1;
// A click outside the card, or the lost activation: dismiss after the delay
// unless the popover is activated meanwhile.
inline constexpr UINT kMessageDismissSoon = WM_APP + 2;

#endif  // TAVRIN_POPOVER_TOOLBAR_POPOVER_MESSAGES_H_
