// Offers a password typed into a login form of the page for saving. Runs in
// the main frame of a tab after each load; a document gets one listener.
(function () {
  if (window.__tavrinCredentialCaptureV1) {
    return;
  }
  Object.defineProperty(window, '__tavrinCredentialCaptureV1', { value: true });
  document.addEventListener('submit', function (event) {
    var form = event.target;
    if (!(form instanceof HTMLFormElement)) {
      return;
    }
    var fields = form.querySelectorAll('input:not([disabled])');
    var passwordIndex = -1;
    for (var i = 0; i < fields.length; i++) {
      if (fields[i].type === 'password' && fields[i].value !== '') {
        passwordIndex = i;
        break;
      }
    }
    if (passwordIndex < 0) {
      return;
    }
    var username = '';
    for (var j = passwordIndex - 1; j >= 0; j--) {
      var field = fields[j];
      if (field.autocomplete === 'username' || field.type === 'email' ||
          field.type === 'text' || field.type === 'tel') {
        username = String(field.value).trim();
        break;
      }
    }
    var password = String(fields[passwordIndex].value);
    if (username.length < 1 || username.length > 320 ||
        password.length < 1 || password.length > 4096) {
      return;
    }
    if (typeof window.cefQuery === 'function') {
      window.cefQuery({
        request: JSON.stringify({
          action: 'offerCredential',
          origin: location.href,
          username: username,
          password: password
        }),
        onSuccess: function () {},
        onFailure: function () {}
      });
    }
  }, true);
})();
