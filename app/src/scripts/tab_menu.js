'use strict';
// The menu a right click (or the menu key) on a tab opens: it mutes or
// unmutes the tab's page. The page's own view lies over everything below the
// toolbar, so the menu opens within the title bar and toolbar.
window.Tavrin = window.Tavrin || {};

(() => {
  const { text } = Tavrin.texts;
  const tabs = Tavrin.tabs;
  const strip = document.getElementById('tabStrip');
  const toolbar = document.querySelector('.toolbar');
  const menu = document.createElement('div');
  menu.className = 'tab-menu';
  menu.setAttribute('role', 'menu');
  menu.hidden = true;
  document.body.append(menu);
  let openKey = null;

  function close() {
    if (menu.hidden) return;
    menu.hidden = true;
    menu.replaceChildren();
    openKey = null;
  }

  function place(x, y) {
    const limit = toolbar.getBoundingClientRect().bottom;
    const width = menu.offsetWidth;
    const height = menu.offsetHeight;
    menu.style.left = `${Math.max(0, Math.min(x, window.innerWidth - width - 4))}px`;
    menu.style.top = `${Math.max(0, Math.min(y, limit - height))}px`;
  }

  function open(entry, x, y) {
    const item = document.createElement('button');
    item.type = 'button';
    item.setAttribute('role', 'menuitem');
    item.textContent = text(entry.muted ? 'unmuteTab' : 'muteTab');
    item.addEventListener('click', () => {
      close();
      tabs.setMuted(entry.key, !entry.muted);
    });
    menu.replaceChildren(item);
    menu.hidden = false;
    openKey = entry.key;
    place(x, y);
    item.focus();
  }

  strip.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    const tab = event.target.closest('.tab');
    const entry = tab && tabs.find(tab.dataset.key);
    // A new tab has no page whose sound could be muted.
    if (!entry || !entry.tabId) {
      close();
      return;
    }
    if (event.clientX === 0 && event.clientY === 0) {
      const rect = tab.getBoundingClientRect();
      open(entry, rect.left, rect.bottom);
    } else {
      open(entry, event.clientX, event.clientY);
    }
  });

  document.addEventListener('pointerdown', (event) => {
    if (!menu.contains(event.target)) close();
  }, true);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && !menu.hidden) {
      event.preventDefault();
      close();
    }
  });
  window.addEventListener('blur', close);
  window.addEventListener('resize', close);
  // Other tabs' news leaves the menu open; its own tab closing or losing its
  // page closes it.
  tabs.onChange(() => {
    if (openKey && !tabs.find(openKey)?.tabId) close();
  });
})();
