// Runs in the runtime's own world in every frame of every page in the engine
// and keeps the latest drop the page was given, so that once the engine has
// dispatched a drop from another program, the runtime can ask whether the
// page left it alone. The page cannot see this world.
(function (name) {
  'use strict';
  let latest = null;
  addEventListener('drop', (event) => { latest = event; }, true);

  // True when the drop at (x, y), CSS pixels of the viewport, was left to
  // the browser: the page did not cancel its drop event (or was given none,
  // having refused the drag), and it did not land on a field, which the
  // engine fills itself, or on an embedded frame, whose page this world does
  // not see.
  Object.defineProperty(globalThis, name, {
    value: (x, y) => {
      const event = latest;
      latest = null;
      if (event && event.defaultPrevented) return false;
      const target = event ? event.target : document.elementFromPoint(x, y);
      if (!(target instanceof Element)) return true;
      return !target.isContentEditable &&
          !target.closest('input, textarea, select, iframe, frame, object, embed');
    },
  });
})
