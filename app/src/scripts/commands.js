'use strict';
// The interface's commands: the keyboard shortcuts pressed in a tab arrive
// as "navigation-command" events, the same keys pressed in the interface page
// itself are read here, with Ctrl+J, which opens the downloads in the
// settings.
window.Tavrin = window.Tavrin || {};

(() => {
  const { send, on } = Tavrin.bridge;
  const tabs = Tavrin.tabs;

  function newTab() {
    tabs.addBlank();
    Tavrin.addressBar.focus();
  }

  // Ctrl+1 to Ctrl+8 choose that tab, Ctrl+9 the last one.
  function activateNumber(digit) {
    const entries = tabs.entries();
    const entry = digit === 9 ? entries[entries.length - 1] : entries[digit - 1];
    if (entry) tabs.activate(entry.key);
  }

  function run(command) {
    const number = /^activate-tab-([1-9])$/.exec(command);
    if (number) {
      activateNumber(Number(number[1]));
      return;
    }
    switch (command) {
      case 'new-tab': newTab(); break;
      case 'reopen-tab': tabs.reopenClosed(); break;
      case 'close-tab': if (tabs.active()) tabs.close(tabs.active().key); break;
      case 'next-tab': tabs.cycle(1); break;
      case 'previous-tab': tabs.cycle(-1); break;
      case 'focus-address': Tavrin.addressBar.focus(); break;
      case 'home':
        tabs.replaceActiveWithBlank();
        Tavrin.addressBar.focus();
        break;
      default: break;
    }
  }

  // The page commands of the tab shortcuts, for keys pressed in the
  // interface: back, forward and reload of the active tab.
  function runOnActiveTab(action) {
    const tabId = tabs.active()?.tabId;
    if (tabId) send(action, { tabId });
  }

  // The command of a key pressed in the interface page, or null.
  function commandOf(event) {
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    if (event.ctrlKey && !event.altKey) {
      if (key === 't') return event.shiftKey ? 'reopen-tab' : 'new-tab';
      if (key === 'w') return 'close-tab';
      if (key === 'l') return 'focus-address';
      if (key === 'Tab') return event.shiftKey ? 'previous-tab' : 'next-tab';
      if (/^Digit[1-9]$/.test(event.code)) return `activate-tab-${event.code.slice(5)}`;
      if (key === 'r') return 'reload';
      if (key === 'j' && !event.shiftKey) return 'downloads';
    }
    if (event.altKey && !event.ctrlKey) {
      if (key === 'Home') return 'home';
      if (key === 'ArrowLeft') return 'goBack';
      if (key === 'ArrowRight') return 'goForward';
    }
    if (key === 'F5' && !event.altKey) return 'reload';
    return null;
  }

  document.addEventListener('keydown', (event) => {
    const command = commandOf(event);
    if (!command) return;
    // Alt+arrows inside the address field move the caret.
    if (command.startsWith('go') && event.target === document.getElementById('address')) return;
    event.preventDefault();
    if (command === 'reload' || command === 'goBack' || command === 'goForward') {
      runOnActiveTab(command);
    } else if (command === 'downloads') {
      Tavrin.settings.openByUser('downloads');
    } else {
      run(command);
    }
  });

  on('navigation-command', (detail) => run(detail.command));

  Tavrin.commands = { run };
})();
