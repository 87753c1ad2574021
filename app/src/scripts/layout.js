'use strict';
// The content area: the active tab's page lies over it, placed by the native
// side at the rectangle the page reports (in DIP, the page's CSS pixels); a
// new tab or a crashed page shows the interface's own note instead, and the
// settings surface, while open, takes the page's place.
window.Tavrin = window.Tavrin || {};

(() => {
  const content = document.getElementById('content');
  const newTabPage = document.getElementById('newTabPage');
  const crashedPage = document.getElementById('crashedPage');
  let reported = '';

  // Sends the content rectangle, and whether a page shows in it, when either
  // changed since the last report.
  function report() {
    const entry = Tavrin.tabs.active();
    const showsPage = Boolean(entry && entry.tabId && !entry.crashed) && !Tavrin.settings.isOpen();
    newTabPage.hidden = Boolean(entry && entry.tabId);
    crashedPage.hidden = !(entry && entry.crashed);
    const box = content.getBoundingClientRect();
    const layout = {
      x: Math.round(box.left),
      y: Math.round(box.top),
      width: Math.round(box.width),
      height: Math.round(box.height),
      visible: showsPage,
    };
    const key = JSON.stringify(layout);
    if (key === reported) return;
    reported = key;
    Tavrin.bridge.send('setLayout', layout);
  }

  function start() {
    Tavrin.tabs.onChange(report);
    Tavrin.settings.onToggle(report);
    new ResizeObserver(report).observe(content);
    window.addEventListener('resize', report);
    report();
  }

  Tavrin.layout = { start };
})();
