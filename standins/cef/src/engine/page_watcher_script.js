// Runs in a world of its own in the main frame of every page in the engine
// and tells the runtime what the engine's protocol does not: the document's
// title whenever it changes, the page's draggable regions (app-region:
// drag and no-drag) whenever they change, and its fullscreen entered or
// left. The page cannot see this world or its binding.
(function (binding) {
  'use strict';
  const post = window[binding];
  if (typeof post !== 'function' || window !== window.top) return;
  const send = (message) => Reflect.apply(post, window, [JSON.stringify(message)]);

  let lastTitle = null;
  function reportTitle() {
    const title = document.title;
    if (title === lastTitle) return;
    lastTitle = title;
    send({ kind: 'title', title });
  }

  // Most pages never mention app-region; they are not searched element by
  // element. A style sheet that script may not read (another origin's, or
  // any linked sheet of a file URL, whose origin is opaque) may mention it:
  // the elements' computed styles tell.
  function mayMentionAppRegion() {
    for (const sheet of document.styleSheets) {
      let rules;
      try {
        rules = sheet.cssRules;
      } catch (error) {
        return true;
      }
      for (const rule of rules) {
        if (rule.cssText.includes('app-region')) return true;
      }
    }
    return document.querySelector('[style*="app-region"]') !== null;
  }

  // The root's overflow, and the body's while the root's is visible, is the
  // viewport's, not their own boxes'.
  function clipsOwnBox(element) {
    const root = document.documentElement;
    if (element === root) return false;
    if (element !== document.body) return true;
    const rootStyle = getComputedStyle(root);
    return rootStyle.overflowX !== 'visible' || rootStyle.overflowY !== 'visible';
  }

  // The part of an element that shows: its box cut to the viewport and to
  // every ancestor that clips what overflows it (one that does not hold it,
  // below its containing block, does not). A part scrolled or cut away (a
  // tab beyond a full tab strip) neither drags the window nor keeps it from
  // being dragged.
  function shownBox(element) {
    const box = element.getBoundingClientRect();
    const shown = {
      left: Math.max(box.left, 0), top: Math.max(box.top, 0),
      right: Math.min(box.right, innerWidth), bottom: Math.min(box.bottom, innerHeight),
    };
    let position = getComputedStyle(element).position;
    for (let parent = element.parentElement; parent && position !== 'fixed';
      parent = parent.parentElement) {
      const style = getComputedStyle(parent);
      if (position === 'absolute' && style.position === 'static') continue;
      position = style.position;
      if (!clipsOwnBox(parent)) continue;
      const clip = parent.getBoundingClientRect();
      if (style.overflowX !== 'visible') {
        shown.left = Math.max(shown.left, clip.left);
        shown.right = Math.min(shown.right, clip.right);
      }
      if (style.overflowY !== 'visible') {
        shown.top = Math.max(shown.top, clip.top);
        shown.bottom = Math.min(shown.bottom, clip.bottom);
      }
    }
    return shown;
  }

  let lastRegions = '[]';
  function reportRegions() {
    const regions = [];
    if (mayMentionAppRegion()) {
      for (const element of document.querySelectorAll('*')) {
        const region = getComputedStyle(element).appRegion;
        if (region !== 'drag' && region !== 'no-drag') continue;
        const box = shownBox(element);
        if (box.right <= box.left || box.bottom <= box.top) continue;
        regions.push({
          x: Math.round(box.left), y: Math.round(box.top),
          width: Math.round(box.right - box.left), height: Math.round(box.bottom - box.top),
          draggable: region === 'drag',
        });
      }
    }
    const text = JSON.stringify(regions);
    if (text === lastRegions) return;
    lastRegions = text;
    send({ kind: 'regions', regions });
  }

  let pending = false;
  function changed() {
    reportTitle();
    if (pending) return;
    pending = true;
    // Layout settles before the regions are measured, once per burst.
    setTimeout(() => {
      pending = false;
      reportRegions();
    }, 0);
  }

  function watch() {
    new MutationObserver(changed).observe(document, {
      subtree: true, childList: true, characterData: true, attributes: true,
    });
    window.addEventListener('resize', changed);
    // A scroll moves regions without changing the document: looked at only
    // on a page that has some.
    document.addEventListener('scroll', () => {
      if (lastRegions !== '[]') changed();
    }, { capture: true, passive: true });
    window.addEventListener('load', changed);
    changed();
  }
  document.addEventListener('fullscreenchange', () => {
    send({ kind: 'fullscreen', fullscreen: document.fullscreenElement !== null });
  });

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', watch, { once: true });
  } else {
    watch();
  }
})
