'use strict';
// The toolbar's navigation buttons and the address bar: it shows the active
// tab's address, opens what is typed on Enter, and offers addresses from the
// open tabs and the pages visited in this session in the address-suggestions
// popover, whose highlight the arrow keys move.
window.Tavrin = window.Tavrin || {};

(() => {
  const { send, on } = Tavrin.bridge;
  const { text } = Tavrin.texts;
  const { resolveAddress, displayAddress } = Tavrin.address;
  const { byteLength, clip } = Tavrin.utf8;
  const tabs = Tavrin.tabs;
  const popovers = Tavrin.popovers;

  const back = document.getElementById('back');
  const forward = document.getElementById('forward');
  const reload = document.getElementById('reload');
  const input = document.getElementById('address');
  const box = document.getElementById('addressBox');
  const notice = document.getElementById('notice');

  const MAX_SUGGESTIONS = 7;
  const MAX_HISTORY = 200;
  // The title of the browser's own page for a load that failed.
  const ERROR_PAGE_TITLE = 'Tavrin yükleme hatası';
  // The suggestion page's list: 8 px padding and a 1 px border round rows of
  // 52 px.
  const SUGGESTION_ROW = 52;
  const SUGGESTION_FRAME = 18;
  const history = [];
  let suggestions = [];
  let highlighted = -1;
  let editing = false;

  function tell(key) {
    notice.textContent = key ? text(key) : '';
    notice.hidden = !key;
  }

  // A page that has loaded, under its own title: while a load is on its
  // way the title is still the page's before it, and the address may turn
  // out to be a download. An address that failed to load shows the
  // browser's error page, which is no page to go back to.
  function remember(detail) {
    if (detail.isLoading === true || !/^(https?|file):/i.test(detail.url || '')) return;
    if (detail.title === ERROR_PAGE_TITLE) return;
    const at = history.findIndex((page) => page.url === detail.url);
    if (at >= 0) history.splice(at, 1);
    history.unshift({ url: detail.url, title: detail.title || '' });
    history.length = Math.min(history.length, MAX_HISTORY);
  }

  function buildSuggestions(typed) {
    const needle = typed.toLowerCase();
    const matches = (page) => page.url.toLowerCase().includes(needle) ||
      page.title.toLowerCase().includes(needle);
    const list = [];
    const add = (url, title, kind, icon, tabKey = null) => {
      if (list.length >= MAX_SUGGESTIONS || list.some((item) => item.url === url)) return;
      if (byteLength(url) > 4096) return;
      list.push({ title: clip(title || url, 1024), url, kind: text(kind), icon, tabKey });
    };
    const resolved = resolveAddress(typed);
    if (resolved) add(resolved, typed, 'suggestionGo', '\u2192');
    for (const entry of tabs.entries()) {
      if (entry.url && entry !== tabs.active() && matches(entry)) {
        add(entry.url, entry.title, 'suggestionTab', '\u25a3', entry.key);
      }
    }
    for (const page of history) {
      if (matches(page)) add(page.url, page.title, 'suggestionHistory', '\u21ba');
    }
    return list;
  }

  function closeSuggestions() {
    if (popovers.openKind() === 'address-suggestions') popovers.hide();
    suggestions = [];
    highlighted = -1;
  }

  function suggest() {
    const typed = input.value.trim();
    suggestions = typed ? buildSuggestions(typed) : [];
    highlighted = -1;
    if (suggestions.length === 0) {
      closeSuggestions();
      return;
    }
    const height = SUGGESTION_FRAME + SUGGESTION_ROW * suggestions.length;
    const rect = popovers.below(box, box.getBoundingClientRect().width, height, false);
    popovers.show('address-suggestions', rect, {
      suggestions: suggestions.map(({ title, url, kind, icon }) => ({ title, url, kind, icon })),
    });
  }

  function highlight(index) {
    highlighted = index;
    send('setToolbarSuggestionActive', { index });
  }

  // An open tab's suggestion goes to that tab, as long as it is open;
  // any other opens its address in the active tab.
  function choose(suggestion) {
    if (suggestion.tabKey && tabs.entries().some((entry) => entry.key === suggestion.tabKey)) {
      closeSuggestions();
      editing = false;
      tell('');
      tabs.activate(suggestion.tabKey);
      return;
    }
    open(suggestion.url);
  }

  // Opens |url| in the active tab, then gives the tab's page the focus.
  async function open(url) {
    const entry = tabs.active();
    closeSuggestions();
    if (!entry) return;
    if (!url) {
      tell('notAnAddress');
      return;
    }
    editing = false;
    tell('');
    const ok = await tabs.open(entry, url);
    if (!ok) {
      tell('openFailed');
    } else if (entry === tabs.active()) {
      send('activateTab', { tabId: entry.tabId });
    }
  }

  // Where the scheme, user, host and port of |address| end; 0 without them.
  function authorityEnd(address) {
    const match = /^[a-z][a-z0-9+.-]*:\/\/[^/?#]*/i.exec(address);
    return match ? match[0].length : 0;
  }

  // A field too narrow for the address scrolls it so that the end of its
  // host, where the registrable domain is, stays in sight: a long host cut
  // at its end could show another site's name. Not while the user edits it.
  const measure = document.createElement('canvas').getContext('2d');
  function showHostEnd() {
    if (document.activeElement === input) return;
    const end = authorityEnd(input.value);
    const style = getComputedStyle(input);
    measure.font = style.font;
    const width = measure.measureText(input.value.slice(0, end)).width;
    const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    input.scrollLeft = Math.max(0, Math.ceil(width - room));
  }

  function render() {
    const entry = tabs.active();
    const live = Boolean(entry && entry.tabId);
    back.disabled = !(live && entry.canGoBack);
    forward.disabled = !(live && entry.canGoForward);
    reload.disabled = !live;
    const stopping = live && entry.loading;
    reload.classList.toggle('stopping', stopping);
    reload.dataset.label = stopping ? 'stop' : 'reload';
    reload.setAttribute('aria-label', text(reload.dataset.label));
    reload.title = text(reload.dataset.label);
    if (!editing) {
      input.value = entry ? displayAddress(entry.url) : '';
      showHostEnd();
    }
  }

  const activeTabId = () => tabs.active()?.tabId;

  back.addEventListener('click', () => send('goBack', { tabId: activeTabId() }));
  forward.addEventListener('click', () => send('goForward', { tabId: activeTabId() }));
  reload.addEventListener('click', () => {
    send(reload.classList.contains('stopping') ? 'stop' : 'reload', { tabId: activeTabId() });
  });

  input.addEventListener('focus', () => input.select());
  input.addEventListener('blur', () => {
    closeSuggestions();
    // The selection goes with the focus, as in any browser's address field:
    // kept, it would show greyed while the page has the keyboard. The next
    // focus selects the whole address again.
    input.setSelectionRange(0, 0);
    // The field goes back to its start once the blur has been handled.
    requestAnimationFrame(() => {
      if (!editing) showHostEnd();
    });
  });
  window.addEventListener('resize', () => {
    if (!editing) showHostEnd();
  });
  input.addEventListener('input', () => {
    editing = true;
    tell('');
    suggest();
  });
  input.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      const chosen = suggestions[highlighted];
      if (chosen) choose(chosen);
      else open(resolveAddress(input.value));
    } else if (event.key === 'Escape') {
      event.preventDefault();
      closeSuggestions();
      editing = false;
      tell('');
      render();
      input.select();
    } else if ((event.key === 'ArrowDown' || event.key === 'ArrowUp') && suggestions.length) {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : -1;
      highlight(Math.max(-1, Math.min(suggestions.length - 1, highlighted + step)));
    }
  });

  on('address-suggestion-selected', (detail) => {
    const chosen = suggestions[detail.index];
    if (chosen) choose(chosen);
  });
  on('navigation', remember);

  let shownKey = null;
  tabs.onChange(() => {
    const key = tabs.active()?.key ?? null;
    if (key !== shownKey) {
      shownKey = key;
      editing = false;
      tell('');
      closeSuggestions();
    }
    render();
  });

  function focus() {
    input.focus();
    input.select();
  }

  Tavrin.addressBar = { render, focus };
})();
