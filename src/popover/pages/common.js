// Sends |request| through the bridge; resolves with the answer's text and
// rejects with the failure's message, or its code when it has none.
const tavrinSend = (request) => new Promise((resolve, reject) => {
  window.cefQuery({
    request: JSON.stringify(request),
    onSuccess: resolve,
    onFailure: (code, message) => reject(new Error(message || String(code))),
  });
});

// The page stays pending (invisible) for two more frames, so that its first
// visible frame already moves in.
const tavrinReveal = (onShown) => {
  requestAnimationFrame(() => requestAnimationFrame(() => {
    document.body.classList.remove('pending');
    if (onShown) onShown();
  }));
};
