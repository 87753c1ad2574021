'use strict';
// The settings surface: it takes the content area in place of the active
// tab's page (the page's view is hidden meanwhile), with a list of screens
// beside the one shown. The toolbar's settings button and Ctrl+, open and
// close it, Ctrl+J opens it at the downloads (see commands.js), Escape
// closes it; going to a page (a tab chosen or opened, an address entered,
// back, forward or reload) closes it too. Each screen registers itself and
// hears when it is shown and hidden.
window.Tavrin = window.Tavrin || {};

(() => {
  const surface = document.getElementById('settings');
  const button = document.getElementById('settingsButton');
  const nav = document.getElementById('settingsNav');
  const screens = new Map();
  const listeners = [];
  let current = 'downloads';
  let open = false;

  // |screen| has the element [data-screen=name] and may have show() and
  // hide(), called as it comes into view and leaves it.
  function register(name, screen = {}) {
    screens.set(name, { element: surface.querySelector(`.settings-screen[data-screen="${name}"]`),
                        ...screen });
  }

  function markNav() {
    for (const item of nav.querySelectorAll('[data-screen]')) {
      if (item.dataset.screen === current) item.setAttribute('aria-current', 'page');
      else item.removeAttribute('aria-current');
    }
  }

  function leaveScreen() {
    const screen = screens.get(current);
    if (!screen) return;
    screen.element.hidden = true;
    screen.hide?.();
  }

  function enterScreen(name) {
    current = name;
    markNav();
    const screen = screens.get(name);
    screen.element.hidden = false;
    screen.element.scrollTop = 0;
    screen.show?.();
  }

  const changed = () => listeners.forEach((listener) => listener());

  // Opens the surface at screen |name| (the last one shown when not given).
  function show(name = current) {
    if (!screens.has(name)) return;
    if (open) leaveScreen();
    open = true;
    surface.hidden = false;
    button.setAttribute('aria-expanded', 'true');
    changed();
    enterScreen(name);
  }

  function close() {
    if (!open) return;
    leaveScreen();
    open = false;
    surface.hidden = true;
    button.setAttribute('aria-expanded', 'false');
    changed();
  }

  nav.addEventListener('click', (event) => {
    const item = event.target.closest('[data-screen]');
    if (item && item.dataset.screen !== current) show(item.dataset.screen);
  });

  // Up and down move between the screens in the list, as in a tab list.
  nav.addEventListener('keydown', (event) => {
    if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
    const items = [...nav.querySelectorAll('[data-screen]')];
    const at = items.indexOf(document.activeElement);
    if (at < 0) return;
    event.preventDefault();
    const next = items[(at + (event.key === 'ArrowDown' ? 1 : -1) + items.length) % items.length];
    next.focus();
    show(next.dataset.screen);
  });

  // The user's own opening: a popover the toolbar opened goes, and the
  // keyboard follows the surface.
  function openByUser(name = current) {
    Tavrin.popovers.hide();
    show(name);
    nav.querySelector('[aria-current]').focus();
  }

  function toggleByUser() {
    if (open) {
      Tavrin.popovers.hide();
      close();
      button.focus();
    } else {
      openByUser();
    }
  }

  button.addEventListener('click', toggleByUser);
  document.getElementById('closeSettings').addEventListener('click', () => {
    close();
    button.focus();
  });

  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey && !event.altKey && !event.shiftKey && event.key === ',') {
      event.preventDefault();
      toggleByUser();
    } else if (event.key === 'Escape' && open && surface.contains(event.target)) {
      event.preventDefault();
      close();
      button.focus();
    }
  });

  // Going to a page shows the page.
  let shown = null;
  Tavrin.tabs.onChange(() => {
    const entry = Tavrin.tabs.active();
    const now = entry ? `${entry.key} ${entry.tabId ?? ''}` : null;
    if (now !== shown) {
      shown = now;
      close();
    }
  });
  document.getElementById('address').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') close();
  });
  for (const id of ['back', 'forward', 'reload']) {
    document.getElementById(id).addEventListener('click', close);
  }
  Tavrin.bridge.on('address-suggestion-selected', close);

  Tavrin.settings = {
    register,
    show,
    openByUser,
    close,
    isOpen: () => open,
    onToggle: (listener) => listeners.push(listener),
  };
})();
