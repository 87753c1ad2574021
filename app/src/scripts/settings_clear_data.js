'use strict';
// The clear-browsing-data screen: what clearing takes away, the sites whose
// stored data goes with it (those opened in this session), and, once
// cleared, how many cookies and sites' storage went.
window.Tavrin = window.Tavrin || {};

(() => {
  const { text } = Tavrin.texts;
  const { element, isolate, perform } = Tavrin.requestView;
  const siteList = document.getElementById('clearSites');
  const noSites = document.getElementById('clearNoSites');
  const button = document.getElementById('clearData');
  const status = document.getElementById('clearDataStatus');
  // The native side looks at no more than this many sites.
  const MAX_ORIGINS = 100;
  const origins = [];

  function remember(url) {
    if (!/^https?:/i.test(url || '')) return;
    let origin;
    try {
      origin = new URL(url).origin;
    } catch {
      return;
    }
    if (!origins.includes(origin) && origins.length < MAX_ORIGINS) origins.push(origin);
  }

  Tavrin.bridge.on('navigation', (detail) => remember(detail.url));

  function drawSites() {
    for (const entry of Tavrin.tabs.entries()) remember(entry.url);
    siteList.replaceChildren(...origins.map((origin) => {
      const item = element('li');
      item.append(isolate(origin));
      return item;
    }));
    siteList.hidden = origins.length === 0;
    noSites.hidden = origins.length > 0;
  }

  button.addEventListener('click', () => perform('clearBrowsingData', { origins: [...origins] }, {
    status, busy: [button], pending: 'clearDataPending', failed: 'clearDataFailed',
    shown: (answer) => {
      if (!answer || answer.ok !== true) return ['problem', text('clearDataRefused')];
      return ['done', text('clearDataDone', {
        cookies: Number(answer.cookiesDeleted) || 0, origins: Number(answer.originsCleared) || 0,
      })];
    },
  }));

  Tavrin.settings.register('clear-data', { show: drawSites });
})();
