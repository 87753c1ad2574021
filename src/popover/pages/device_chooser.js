const token = document.body.dataset.token || '';
const controls = () => Array.from(document.querySelectorAll('button, input'));
const checked = (name) => {
  const input = document.querySelector(`input[name="${name}"]:checked`);
  return input ? input.value : '';
};

// One answer at a time: the page stays disabled until the browser closes it,
// or until a failed answer lets the user answer again.
let sent = false;
const respond = (allow) => {
  if (sent) return;
  sent = true;
  const request = {
    action: 'respondToDeviceSelection',
    token,
    allow,
    audioId: checked('audioId'),
    videoId: checked('videoId'),
  };
  for (const control of controls()) control.disabled = true;
  tavrinSend(request).catch(() => {
    sent = false;
    for (const control of controls()) control.disabled = false;
  });
};

window.tavrinOpen = () => tavrinReveal();
document.getElementById('deny').addEventListener('click', () => respond(false));
document.getElementById('allow').addEventListener('click', () => respond(true));
document.addEventListener('keydown', (event) => {
  if (event.key !== 'Escape') return;
  event.preventDefault();
  respond(false);
});
