const token = document.body.dataset.token || '';
const save = document.getElementById('save');

window.tavrinOpen = () => tavrinReveal();
document.getElementById('dismiss').addEventListener('click', () => {
  tavrinSend({action: 'dismissCredentialOffer', token}).catch(() => {});
});
// The browser closes the page once the password is saved; a failed save lets
// the user try again.
save.addEventListener('click', () => {
  save.disabled = true;
  tavrinSend({action: 'saveCredentialOffer', token}).catch(() => {
    save.disabled = false;
  });
});
