// A page's window.open in the engine. Runs in every frame's main world before
// the page's own scripts. A window.open that makes a new window and that the
// engine's popup blocker lets through (the user's gesture is still active)
// first asks the runtime, which asks the application's life-span handler:
// the question is a prompt with a marker that the runtime answers itself and
// never shows, the one way a page's script can wait for the runtime. A popup
// the handler denies gives null, and spends the gesture as a window.open
// does: a blank window of a name the runtime knows goes to the engine, whose
// popup blocker then stops the gesture's further windows, and the runtime
// closes it before anything of it runs. An allowed one goes on to the
// engine, whose new window the runtime then gives the popup's browser
// without asking again. A window.open naming a target may name a
// window or frame that is already there, which this script cannot tell, so
// it goes to the engine unasked, as does anything the script cannot ask
// about: the engine holds every new window until the handler has decided.
(function (config) {
  'use strict';
  const open = window.open;
  const prompt = window.prompt;
  const apply = Reflect.apply;
  const stringify = JSON.stringify;
  const URLOfPage = URL;
  const href = Object.getOwnPropertyDescriptor(URL.prototype, 'href').get;
  const baseURI = Object.getOwnPropertyDescriptor(Node.prototype, 'baseURI').get;
  const toLowerCase = String.prototype.toLowerCase;
  const hasOwn = Object.hasOwn;
  const activation = navigator.userActivation;
  const isActive = Object.getOwnPropertyDescriptor(UserActivation.prototype, 'isActive').get;
  if (typeof open !== 'function' || typeof prompt !== 'function') return;
  let spent = 0;

  const lower = (text) => apply(toLowerCase, text, []);
  const isSpace = (c) => c === ' ' || c === '\t' || c === '\n' || c === '\f' || c === '\r';
  const isSeparator = (c) => isSpace(c) || c === '=' || c === ',';
  const kNames = { screenx: 'left', screeny: 'top', innerwidth: 'width', innerheight: 'height' };

  // The window features as the page wrote them, "name" or "name=value", read
  // the way the HTML standard tokenizes them.
  function tokenize(features) {
    const tokens = [];
    let at = 0;
    while (at < features.length) {
      let name = '';
      let value = '';
      while (at < features.length && isSeparator(features[at])) ++at;
      while (at < features.length && !isSeparator(features[at])) name += features[at++];
      name = lower(name);
      if (hasOwn(kNames, name)) name = kNames[name];
      while (at < features.length && features[at] !== '=' && isSpace(features[at])) ++at;
      if (at < features.length && isSeparator(features[at])) {
        while (at < features.length && isSeparator(features[at]) && features[at] !== ',') ++at;
        while (at < features.length && !isSeparator(features[at])) value += features[at++];
        value = lower(value);
      }
      if (name !== '') tokens[tokens.length] = value === '' ? name : name + '=' + value;
    }
    return tokens;
  }

  // The runtime's answer for a new window of |url|: "allow", "deny", or
  // anything else when it was not asked.
  function ask(url, features) {
    const question = stringify({ url, features: tokenize(features) });
    return apply(prompt, window, [config.marker + question]);
  }

  const guarded = {
    open(url = '', target = '_blank', features = '') {
      url = '' + url;
      target = '' + target;
      features = '' + features;
      const newWindow = target === '' || lower(target) === '_blank';
      if (newWindow && apply(isActive, activation, [])) {
        let resolved = null;
        try {
          const base = apply(baseURI, document, []);
          resolved = url === '' ? 'about:blank' : apply(href, new URLOfPage(url, base), []);
        } catch (error) {
          // An address the engine refuses: window.open throws as it does.
        }
        if (resolved !== null && ask(resolved, features) === 'deny') {
          apply(open, window, ['about:blank', config.spentWindowName + (++spent), '']);
          return null;
        }
      }
      return apply(open, this, [url, target, features]);
    },
  }.open;
  Object.defineProperty(window, 'open',
                        { ...Object.getOwnPropertyDescriptor(window, 'open'), value: guarded });
})
