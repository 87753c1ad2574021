'use strict';
// Draws the tab strip from the tabs: titles, loading state, the active tab,
// a muted tab's sound button; a click activates, the close button or a middle
// click closes, the sound button unmutes.
window.Tavrin = window.Tavrin || {};

(() => {
  const { text } = Tavrin.texts;
  const tabs = Tavrin.tabs;
  const strip = document.getElementById('tabStrip');

  function titleOf(entry) {
    if (entry.crashed) return text('crashedHeading');
    if (entry.title) return entry.title;
    if (entry.url) return entry.url.replace(/^https?:\/\//i, '');
    return entry.loading ? text('loading') : text('newTab');
  }

  function tabElement(entry, isActive) {
    const tab = document.createElement('div');
    tab.className = 'tab';
    tab.classList.toggle('active', isActive);
    tab.classList.toggle('loading', entry.loading);
    tab.classList.toggle('crashed', entry.crashed);
    tab.classList.toggle('muted', entry.muted);
    tab.setAttribute('role', 'tab');
    tab.setAttribute('aria-selected', String(isActive));
    tab.setAttribute('aria-busy', String(entry.loading));
    tab.dataset.key = entry.key;
    if (entry.tabId) tab.dataset.tabId = entry.tabId;
    tab.title = titleOf(entry);

    const icon = document.createElement('span');
    icon.className = 'tab-icon';
    icon.setAttribute('aria-hidden', 'true');
    const title = document.createElement('span');
    title.className = 'tab-title';
    title.textContent = titleOf(entry);
    const close = document.createElement('button');
    close.className = 'tab-close';
    close.type = 'button';
    close.setAttribute('aria-label', text('closeTab'));
    close.title = text('closeTab');
    close.textContent = '\u00d7';
    tab.append(icon, title);
    if (entry.muted) tab.append(soundButton());
    tab.append(close);
    return tab;
  }

  function soundButton() {
    const sound = document.createElement('button');
    sound.className = 'tab-sound';
    sound.type = 'button';
    sound.setAttribute('aria-label', text('unmuteTab'));
    sound.title = text('unmuteTab');
    return sound;
  }

  function render() {
    const current = tabs.active();
    strip.replaceChildren(...tabs.entries().map((entry) => tabElement(entry, entry === current)));
    showActive();
  }

  // A strip too full for its tabs scrolls; the active tab is always in view.
  function showActive() {
    const active = strip.querySelector('.tab.active');
    if (!active) return;
    const tab = active.getBoundingClientRect();
    const shown = strip.getBoundingClientRect();
    if (tab.left < shown.left) strip.scrollLeft -= shown.left - tab.left;
    else if (tab.right > shown.right) strip.scrollLeft += tab.right - shown.right;
  }

  // The wheel scrolls a full strip sideways.
  strip.addEventListener('wheel', (event) => {
    if (strip.scrollWidth <= strip.clientWidth) return;
    event.preventDefault();
    strip.scrollLeft += event.deltaY || event.deltaX;
  }, { passive: false });

  strip.addEventListener('click', (event) => {
    const tab = event.target.closest('.tab');
    if (!tab) return;
    if (event.target.closest('.tab-close')) {
      tabs.close(tab.dataset.key);
    } else if (event.target.closest('.tab-sound')) {
      tabs.setMuted(tab.dataset.key, false);
    } else if (tab.dataset.key !== tabs.active()?.key) {
      tabs.activate(tab.dataset.key);
    }
  });

  strip.addEventListener('auxclick', (event) => {
    const tab = event.target.closest('.tab');
    if (tab && event.button === 1) tabs.close(tab.dataset.key);
  });

  tabs.onChange(render);
  Tavrin.tabStrip = { render };
})();
