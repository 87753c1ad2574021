'use strict';
// The light or dark theme, from the system's colour scheme as the browser
// reports it; the window's title bar is told the theme and the language.
window.Tavrin = window.Tavrin || {};

(() => {
  const darkScheme = window.matchMedia('(prefers-color-scheme: dark)');
  const isDark = () => darkScheme.matches;

  function apply() {
    document.documentElement.dataset.theme = isDark() ? 'dark' : 'light';
  }

  function tellWindow() {
    Tavrin.bridge.send('setWindowTheme', {
      theme: isDark() ? 'dark' : 'light',
      language: Tavrin.texts.language(),
    });
  }

  // Applies the theme now and whenever the scheme changes; |changed| runs
  // after each change.
  function follow(changed) {
    apply();
    darkScheme.addEventListener('change', () => {
      apply();
      changed();
    });
  }

  Tavrin.appearance = { isDark, follow, tellWindow };
})();
