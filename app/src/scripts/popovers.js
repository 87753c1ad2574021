'use strict';
// The toolbar popovers: the native side draws them over the window at a
// rectangle in DIP relative to the window's client area, which is the page's
// CSS pixel space (the interface is never zoomed). A toolbar button toggles
// its popover; "toolbar-popover-closed" says one went away.
window.Tavrin = window.Tavrin || {};

(() => {
  const { send } = Tavrin.bridge;
  const GAP = 6;
  // Width and height of each kind's popover.
  const SIZES = {
    downloads: [360, 200],
    'site-info': [360, 420],
    ai: [420, 500],
    'credential-save': [360, 150],
  };
  const buttons = new Map();
  let openKind = '';

  function markExpanded() {
    for (const [kind, button] of buttons) {
      button.setAttribute('aria-expanded', String(kind === openKind));
    }
  }

  // A rectangle of |width| by |height| just below |element|, aligned with its
  // left or right edge and kept inside the window.
  function below(element, width, height, alignRight) {
    const box = element.getBoundingClientRect();
    const left = alignRight ? box.right - width : box.left;
    return {
      x: Math.round(Math.max(0, Math.min(left, window.innerWidth - width))),
      y: Math.round(box.bottom + GAP),
      width: Math.round(width),
      height: Math.round(height),
    };
  }

  function sized(kind, element, alignRight) {
    const [width, height] = SIZES[kind];
    return below(element, width, height, alignRight);
  }

  function show(kind, rect, fields = {}) {
    openKind = kind;
    markExpanded();
    return send('showToolbarPopover', {
      kind, ...rect, language: Tavrin.texts.language(), dark: Tavrin.appearance.isDark(), ...fields,
    });
  }

  function hide() {
    if (!openKind) return;
    openKind = '';
    markExpanded();
    send('hideToolbarPopover', { notify: false });
  }

  function closed(kind) {
    if (kind !== openKind) return;
    openKind = '';
    markExpanded();
  }

  // |button| opens the popover of |kind|, with the fields that |fields|
  // gives, or closes it when it is open. A native popover closes itself when
  // the pointer goes down outside it, so whether it was open is read at that
  // moment.
  function bindButton(button, kind, alignRight, fields = () => ({})) {
    buttons.set(kind, button);
    let openAtPress = '';
    button.addEventListener('pointerdown', () => {
      openAtPress = openKind;
    });
    button.addEventListener('click', () => {
      const wasOpen = openAtPress === kind || openKind === kind;
      openAtPress = '';
      if (wasOpen) {
        if (openKind === kind) hide();
        return;
      }
      show(kind, sized(kind, button, alignRight), fields());
    });
  }

  Tavrin.popovers = {
    show, hide, closed, bindButton, below, sized, openKind: () => openKind,
  };
})();
