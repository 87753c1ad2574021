// Runs in the main world of the engine's own DevTools front end, once it has
// loaded, and selects in its Elements panel the element of the inspected
// page at a point (CSS pixels of that page's viewport), as the front end
// does for an element the user picks. It uses the front end's own modules,
// which the page has already loaded, so it reaches the same instances.
(async function (x, y) {
  'use strict';
  const SDK = await import('./core/sdk/sdk.js');
  const Common = await import('./core/common/common.js');
  const manager = SDK.TargetManager.TargetManager.instance();
  // The inspected page, as soon as the front end is attached to it.
  const page = await new Promise((resolve) => {
    const observer = {
      targetAdded() {
        const target = manager.primaryPageTarget();
        if (!target) return;
        queueMicrotask(() => manager.unobserveTargets(observer));
        resolve(target);
      },
      targetRemoved() {},
    };
    manager.observeTargets(observer);
  });
  const node = await page.model(SDK.DOMModel.DOMModel).nodeForLocation(x, y, true);
  if (node) await Common.Revealer.reveal(node);
})
