// |TEXT| (running, done, failed) is written before this script in the page's
// language.
const form = document.getElementById('aiForm');
const command = document.getElementById('command');
const result = document.getElementById('result');

// The answer parsed as JSON; an answer that is not JSON counts as {ok:true}.
const send = (action, payload) => tavrinSend({action, ...payload}).then((text) => {
  try {
    return JSON.parse(text);
  } catch {
    return {ok: true};
  }
});

window.tavrinOpen = () => tavrinReveal(() => {
  document.body.classList.add('open');
  setTimeout(() => document.body.classList.remove('open'), 240);
});

// The close animation (140 ms) has run before the browser is asked to close.
document.getElementById('close').addEventListener('click', () => {
  if (document.body.classList.contains('closing')) return;
  document.body.classList.remove('open');
  document.body.classList.add('closing');
  setTimeout(() => send('hideToolbarPopover', {}).catch(() => {}), 150);
});

// Answers and errors may carry page or model text: they are shown as text.
// While a command runs its input is disabled, and no other command starts.
const run = (text) => {
  const trimmed = text.trim();
  if (!trimmed || command.disabled) return;
  result.textContent = TEXT.running;
  command.disabled = true;
  send('runAiCommand', {command: trimmed})
      .then((answer) => {
        const shown = answer && answer.result;
        result.textContent = shown ? String(shown) : TEXT.done;
      })
      .catch((error) => {
        result.textContent = TEXT.failed + error.message;
      })
      .finally(() => {
        command.disabled = false;
        command.focus();
      });
};

form.addEventListener('submit', (event) => {
  event.preventDefault();
  run(command.value);
});
for (const chip of document.querySelectorAll('.chips button')) {
  chip.addEventListener('click', () => {
    if (command.disabled) return;
    command.value = chip.dataset.command;
    run(command.value);
  });
}
setTimeout(() => command.focus(), 40);
