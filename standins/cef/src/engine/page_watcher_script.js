// Runs in a world of its own in every frame of a page in the engine and
// tells the runtime what the engine's protocol does not: the main frame's
// document title whenever it changes. The page cannot see this world or its
// binding.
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

  const observer = new MutationObserver(reportTitle);
  function watch() {
    observer.observe(document, { subtree: true, childList: true, characterData: true });
    reportTitle();
  }
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', watch, { once: true });
  } else {
    watch();
  }
})
