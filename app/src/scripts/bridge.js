'use strict';
// The native bridge: queries go out through window.cefQuery as JSON texts,
// news comes in as "tavrin-cef-event" DOM events whose detail has a "type".
window.Tavrin = window.Tavrin || {};

(() => {
  const handlers = new Map();

  // Resolves with the parsed answer; rejects with an Error that carries the
  // failure code, or when there is no bridge.
  function query(action, fields = {}) {
    return new Promise((resolve, reject) => {
      if (typeof window.cefQuery !== 'function') {
        reject(new Error('no native bridge'));
        return;
      }
      try {
        window.cefQuery({
          request: JSON.stringify({ action, ...fields }),
          onSuccess: (answer) => {
            try {
              resolve(JSON.parse(answer));
            } catch {
              resolve(null);
            }
          },
          onFailure: (code, message) => {
            const error = new Error(message || String(code));
            error.code = code;
            reject(error);
          },
        });
      } catch (error) {
        reject(error);
      }
    });
  }

  // A query whose failure changes nothing: resolves with null instead.
  function send(action, fields) {
    return query(action, fields).catch(() => null);
  }

  function on(type, handler) {
    if (!handlers.has(type)) handlers.set(type, []);
    handlers.get(type).push(handler);
  }

  window.addEventListener('tavrin-cef-event', (event) => {
    const detail = event.detail;
    if (!detail || typeof detail.type !== 'string') return;
    for (const handler of handlers.get(detail.type) || []) handler(detail);
  });

  // Says hello and marks the document: data-bridge "ready" once answered,
  // "unavailable" without a bridge or when the hello fails.
  async function connect() {
    const root = document.documentElement;
    try {
      await query('hello');
      root.dataset.bridge = 'ready';
    } catch {
      root.dataset.bridge = 'unavailable';
    }
    return root.dataset.bridge === 'ready';
  }

  Tavrin.bridge = { query, send, on, connect };
})();
