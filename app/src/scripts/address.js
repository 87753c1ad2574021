'use strict';
// Turns what the user typed into the address to open: an http, https or file
// URL, or null when the text is no address.
window.Tavrin = window.Tavrin || {};

(() => {
  const LOCAL_HOST = /^(localhost|\d{1,3}(\.\d{1,3}){3}|\[[0-9a-f:.]+\])(:\d{1,5})?$/i;
  const DOTTED_HOST = /^[^.:@]+(\.[^.:@]+)+\.?(:\d{1,5})?$/;
  const HOST_AND_PORT = /^[^:/?#\s]+:\d{1,5}([/?#]|$)/;
  const WINDOWS_PATH = /^[a-z]:[\\/]/i;

  function parsed(text) {
    try {
      const url = new URL(text);
      if ((url.protocol === 'http:' || url.protocol === 'https:') && url.hostname) return url.href;
      if (url.protocol === 'file:') return url.href;
    } catch {
      // Not a URL.
    }
    return null;
  }

  function windowsPathUrl(path) {
    const parts = path.split(/[\\/]+/);
    const drive = parts.shift().toUpperCase();
    return 'file:///' + [drive, ...parts.map(encodeURIComponent)].join('/');
  }

  function resolveAddress(input) {
    const text = input.trim();
    if (!text) return null;
    if (WINDOWS_PATH.test(text)) return windowsPathUrl(text);
    const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(text);
    if (scheme && !HOST_AND_PORT.test(text)) {
      const name = scheme[1].toLowerCase();
      return name === 'http' || name === 'https' || name === 'file' ? parsed(text) : null;
    }
    if (/\s/.test(text)) return null;
    const host = text.split(/[/?#]/)[0];
    if (LOCAL_HOST.test(host)) return parsed('http://' + text);
    if (DOTTED_HOST.test(host)) return parsed('https://' + text);
    return null;
  }

  // Escapes that make a character a reader should not be shown unescaped:
  // blanks, controls and invisible or direction-changing marks could make an
  // address look like another.
  const HIDDEN = /[\s\p{C}\u2028\u2029]/u;

  // The address as the field shows it: escaped UTF-8 (a path or query in
  // another script, "ara?q=%C5%9Fehir") reads as its characters, as in any
  // browser's address bar. Escaped ASCII stays as it is, since it may mean
  // something else unescaped ("%2F", "%20"), and so does anything that is no
  // UTF-8 or would be hidden. Opened again, the shown address gives the same
  // URL.
  function displayAddress(url) {
    return url.replace(/(%[89a-f][0-9a-f])+/gi, (run) => {
      try {
        const decoded = decodeURIComponent(run);
        return HIDDEN.test(decoded) ? run : decoded;
      } catch {
        return run;
      }
    });
  }

  Tavrin.address = { resolveAddress, displayAddress };
})();
