'use strict';
// The tabs as the interface knows them. An entry without a tabId is a new
// tab that has no page yet: its native tab is created by the first address
// opened in it, under a fresh id (an id is never reused, since a closed tab
// lingers natively until its browser has gone).
window.Tavrin = window.Tavrin || {};

(() => {
  const { send, query } = Tavrin.bridge;
  const entries = [];
  const closedUrls = [];
  const listeners = [];
  let activeKey = null;
  let keyCounter = 0;
  let tabCounter = 0;

  const changed = () => listeners.forEach((listener) => listener());
  const find = (key) => entries.find((entry) => entry.key === key) || null;
  const active = () => find(activeKey);
  const byTabId = (tabId) => entries.find((entry) => entry.tabId === tabId) || null;

  function blankEntry() {
    keyCounter += 1;
    return {
      key: `k${keyCounter}`, tabId: null, url: '', title: '',
      loading: false, canGoBack: false, canGoForward: false, crashed: false, muted: false,
    };
  }

  function addBlank() {
    const entry = blankEntry();
    entries.push(entry);
    activate(entry.key);
    return entry;
  }

  function activate(key) {
    const entry = find(key);
    if (!entry) return;
    activeKey = key;
    if (entry.tabId) send('activateTab', { tabId: entry.tabId });
    changed();
  }

  // Opens |url| in |entry|: navigates its tab, or creates the tab. Resolves
  // with whether the system took the address.
  async function open(entry, url) {
    const creating = !entry.tabId;
    const previousUrl = entry.url;
    if (creating) {
      tabCounter += 1;
      entry.tabId = `tab-${tabCounter}`;
    }
    entry.url = url;
    entry.crashed = false;
    entry.loading = true;
    changed();
    const tabId = entry.tabId;
    const isActive = entry.key === activeKey;
    let answer = null;
    try {
      answer = await query(creating ? 'createTab' : 'navigate', { tabId, url, active: isActive });
    } catch {
      answer = null;
    }
    const ok = Boolean(answer && answer.ok);
    if (!ok && entry.tabId === tabId) {
      if (creating) entry.tabId = null;
      entry.url = previousUrl;
      entry.loading = false;
    }
    changed();
    return ok;
  }

  // Opens |url| in a new tab placed after the active one.
  function openInNewTab(url, activateIt) {
    const entry = blankEntry();
    const at = entries.indexOf(active());
    entries.splice(at < 0 ? entries.length : at + 1, 0, entry);
    if (activateIt) activeKey = entry.key;
    return open(entry, url);
  }

  // Closes the entry's native tab and remembers its address for reopening.
  function forget(entry) {
    if (!entry.tabId) return;
    send('closeTab', { tabId: entry.tabId });
    if (entry.url) closedUrls.push(entry.url);
  }

  // Closes the entry; the neighbour to its right (else left) becomes active,
  // and a new tab takes the place of the last one.
  function close(key) {
    const index = entries.findIndex((entry) => entry.key === key);
    if (index < 0) return;
    forget(entries[index]);
    entries.splice(index, 1);
    if (entries.length === 0) {
      addBlank();
    } else if (key === activeKey) {
      activate(entries[Math.min(index, entries.length - 1)].key);
    } else {
      changed();
    }
  }

  // The active tab shows a new-tab page again; its page is closed.
  function replaceActiveWithBlank() {
    const entry = active();
    if (!entry || !entry.tabId) return;
    forget(entry);
    const blank = blankEntry();
    entries.splice(entries.indexOf(entry), 1, blank);
    activeKey = blank.key;
    changed();
  }

  function reopenClosed() {
    const url = closedUrls.pop();
    if (url) openInNewTab(url, true);
  }

  // Moves the active tab by |step| places, round the strip.
  function cycle(step) {
    const index = entries.indexOf(active());
    if (index < 0) return;
    activate(entries[(index + step + entries.length) % entries.length].key);
  }

  // Mutes or unmutes the entry's page; the entry follows only when the
  // browser took it (a tab without a page has nothing to mute).
  async function setMuted(key, muted) {
    const entry = find(key);
    if (!entry || !entry.tabId) return false;
    const answer = await send('setTabMuted', { tabId: entry.tabId, muted });
    if (!answer || answer.ok !== true) return false;
    entry.muted = muted;
    changed();
    return true;
  }

  // The "navigation" event's news about one tab.
  function updateFromEvent(detail) {
    const entry = byTabId(detail.tabId);
    if (!entry) return;
    if (typeof detail.url === 'string') entry.url = detail.url;
    if (typeof detail.title === 'string') entry.title = detail.title;
    entry.loading = detail.isLoading === true;
    entry.canGoBack = detail.canGoBack === true;
    entry.canGoForward = detail.canGoForward === true;
    if (entry.loading) entry.crashed = false;
    changed();
  }

  function markCrashed(detail) {
    const entry = byTabId(detail.tabId);
    if (!entry) return;
    entry.crashed = true;
    entry.loading = false;
    changed();
  }

  Tavrin.tabs = {
    entries: () => entries,
    active,
    find,
    addBlank,
    activate,
    open,
    openInNewTab,
    close,
    replaceActiveWithBlank,
    reopenClosed,
    cycle,
    setMuted,
    updateFromEvent,
    markCrashed,
    onChange: (listener) => listeners.push(listener),
  };
})();
