'use strict';
// The light or dark theme: the one the user chose, or, by default, the
// system's colour scheme as the browser reports it. The choice is kept in
// the page's storage. The window's title bar is told the theme and the
// language.
window.Tavrin = window.Tavrin || {};

(() => {
  const CHOICES = ['system', 'light', 'dark'];
  const STORED = 'tavrin.theme';
  const darkScheme = window.matchMedia('(prefers-color-scheme: dark)');

  function stored() {
    try {
      return window.localStorage.getItem(STORED);
    } catch {
      return null;
    }
  }

  let choice = CHOICES.includes(stored()) ? stored() : 'system';
  const isDark = () => choice === 'dark' || (choice === 'system' && darkScheme.matches);

  function apply() {
    document.documentElement.dataset.theme = isDark() ? 'dark' : 'light';
  }

  // The fields of "setWindowTheme" for the theme shown now.
  function windowTheme() {
    return { theme: isDark() ? 'dark' : 'light', language: Tavrin.texts.language() };
  }

  function tellWindow() {
    Tavrin.bridge.send('setWindowTheme', windowTheme());
  }

  // Applies the theme now and whenever the system's scheme changes while it
  // is followed; |changed| runs after each such change.
  function follow(changed) {
    apply();
    darkScheme.addEventListener('change', () => {
      if (choice !== 'system') return;
      apply();
      changed();
    });
  }

  // Takes |next| ("system", "light" or "dark") as the user's choice and
  // applies it; telling the window is the caller's.
  function choose(next) {
    if (!CHOICES.includes(next)) return;
    choice = next;
    try {
      window.localStorage.setItem(STORED, next);
    } catch {
      // Kept for this session only.
    }
    apply();
  }

  Tavrin.appearance = {
    isDark, follow, tellWindow, windowTheme, choose, choice: () => choice,
  };
})();
