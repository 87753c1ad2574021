// The renderer side of a message router in a page of the engine. It runs in
// every frame's main world before the page's own scripts, takes the engine
// binding it talks through away from the page, and defines the query and
// cancel functions and the function that the browser's answers call.
(function (config) {
  'use strict';
  const post = window[config.binding];
  if (typeof post !== 'function') return;
  delete window[config.binding];
  const send = (message) => Reflect.apply(post, window, [JSON.stringify(message)]);
  const pending = new Map();
  let lastId = 0;

  function query(request) {
    if (request === null || typeof request !== 'object' || typeof request.request !== 'string') {
      throw new TypeError('Invalid query: a "request" text is required.');
    }
    for (const name of ['onSuccess', 'onFailure']) {
      if (request[name] !== undefined && typeof request[name] !== 'function') {
        throw new TypeError('Invalid query: "' + name + '" must be a function.');
      }
    }
    const id = ++lastId;
    const persistent = request.persistent === true;
    pending.set(id, { onSuccess: request.onSuccess, onFailure: request.onFailure, persistent });
    send({ kind: 'query', id, request: request.request, persistent });
    return id;
  }

  function cancel(id) {
    if (pending.delete(id)) send({ kind: 'cancel', id });
  }

  function answer(id, success, text, code) {
    const entry = pending.get(id);
    if (!entry) return;
    if (!success || !entry.persistent) pending.delete(id);
    if (success) {
      if (entry.onSuccess) entry.onSuccess(text);
    } else if (entry.onFailure) {
      entry.onFailure(code, text);
    }
  }

  for (const [name, value] of [[config.query, query], [config.cancel, cancel],
                               [config.answer, answer]]) {
    Object.defineProperty(window, name,
                          { value, writable: false, enumerable: false, configurable: false });
  }
})
