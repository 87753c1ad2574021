'use strict';
// Starts the interface: texts and theme, the bridge's hello, the buttons,
// the events, and the first tab (the address of ?open=, or a new tab).
window.Tavrin = window.Tavrin || {};

(() => {
  const { send, on, connect } = Tavrin.bridge;
  const tabs = Tavrin.tabs;
  const popovers = Tavrin.popovers;
  const byId = (id) => document.getElementById(id);

  function bindWindowButtons() {
    byId('minimizeWindow').addEventListener('click', () => send('minimizeWindow'));
    byId('maximizeWindow').addEventListener('click', () => send('toggleMaximizeWindow'));
    byId('closeWindow').addEventListener('click', () => send('closeWindow'));
  }

  function bindToolbar() {
    byId('newTab').addEventListener('click', () => Tavrin.commands.run('new-tab'));
    byId('reloadCrashed').addEventListener('click', () => {
      const tabId = tabs.active()?.tabId;
      if (tabId) send('reload', { tabId });
    });
    popovers.bindButton(byId('siteInfo'), 'site-info', false);
    popovers.bindButton(byId('downloads'), 'downloads', true);
    popovers.bindButton(byId('assistant'), 'ai', true,
                        () => ({ aiAdvanced: Tavrin.assistant.modelReady() }));
  }

  // The downloads button counts the downloads that are running.
  function followDownloads() {
    const running = new Map();
    const badge = byId('downloadCount');
    on('download', (detail) => {
      const item = detail.item || {};
      if (item.state === 'started' || item.state === 'progressing') {
        running.set(item.id, item);
      } else {
        running.delete(item.id);
      }
      badge.textContent = String(running.size);
      badge.hidden = running.size === 0;
    });
  }

  function followEvents() {
    on('navigation', (detail) => tabs.updateFromEvent(detail));
    on('tab-crashed', (detail) => tabs.markCrashed(detail));
    on('toolbar-popover-closed', (detail) => popovers.closed(detail.kind));
    // A link opened in a new tab stays behind the current one; a popup and
    // an address handed over by a second start come to the front.
    on('open-url', (detail) => tabs.openInNewTab(detail.url, false));
    on('popup', (detail) => tabs.openInNewTab(detail.url, true));
    on('external-open', (detail) => tabs.openInNewTab(detail.url, true));
    on('credential-offer', (detail) => {
      popovers.show('credential-save', popovers.sized('credential-save', byId('addressBox'), true),
                    { token: detail.token });
    });
    followDownloads();
  }

  function renderAll() {
    Tavrin.texts.apply(document);
    Tavrin.tabStrip.render();
    Tavrin.addressBar.render();
  }

  // The address given as the page's "open" parameter. It is percent-encoded
  // without plus signs for blanks, so a plus sign stands for itself.
  function openParameter() {
    const match = /[?&]open=([^&#]*)/.exec(window.location.search);
    if (!match) return null;
    try {
      return decodeURIComponent(match[1]);
    } catch {
      return null;
    }
  }

  let ready = false;
  const tellWindow = () => {
    if (ready) Tavrin.appearance.tellWindow();
  };

  async function start() {
    Tavrin.texts.apply(document);
    Tavrin.appearance.follow(tellWindow);
    Tavrin.texts.follow(() => {
      renderAll();
      tellWindow();
    });
    bindWindowButtons();
    bindToolbar();
    followEvents();
    const first = tabs.addBlank();

    ready = await connect();
    byId('bridgeMissing').hidden = ready;
    tellWindow();
    Tavrin.layout.start();
    if (ready) Tavrin.assistant.start();
    const opened = openParameter();
    const url = opened && Tavrin.address.resolveAddress(opened);
    if (ready && url) {
      tabs.open(first, url);
    } else {
      Tavrin.addressBar.focus();
    }
  }

  start();
})();
