'use strict';
// The passwords screen: the vault's records (site and user name), each
// revealed, copied or deleted on request, and a form that saves one by
// hand. A revealed password stays on screen only while the screen is shown.
window.Tavrin = window.Tavrin || {};

(() => {
  const { text } = Tavrin.texts;
  const {
    element, isolate, current, perform, showList, confirmed,
  } = Tavrin.requestView;
  const list = document.getElementById('passwordList');
  const status = document.getElementById('passwordsStatus');
  const form = document.getElementById('passwordForm');
  const site = document.getElementById('passwordSite');
  const user = document.getElementById('passwordUser');
  const secret = document.getElementById('passwordValue');
  const saveButton = document.getElementById('passwordSave');
  const formStatus = document.getElementById('passwordFormStatus');

  function actionButton(key) {
    const button = element('button', 'plain-button', text(key));
    button.type = 'button';
    return button;
  }

  function row(record) {
    const item = element('li', 'password-row');
    item.dataset.id = record.id;
    const who = element('div', 'password-who');
    const origin = element('span', 'password-site');
    origin.append(isolate(record.origin));
    const name = element('span', 'password-user');
    name.append(isolate(record.username));
    who.append(origin, name);
    const value = element('span', 'password-value', text('passwordHidden'));
    const reveal = actionButton('passwordShow');
    const copy = actionButton('passwordCopy');
    const remove = actionButton('passwordDelete');
    const actions = element('span', 'password-actions');
    actions.append(reveal, copy, remove);
    const rowStatus = element('p', 'request-status');
    rowStatus.setAttribute('role', 'status');
    rowStatus.hidden = true;
    item.append(who, value, actions, rowStatus);

    let shown = false;
    reveal.addEventListener('click', async () => {
      if (shown) {
        shown = false;
        value.replaceChildren(text('passwordHidden'));
        reveal.textContent = text('passwordShow');
        return;
      }
      const { answer } = await perform('getPassword', { id: record.id }, {
        status: rowStatus, busy: [reveal], failed: 'passwordShowFailed', shown: () => null,
      });
      if (!answer) return;
      shown = true;
      value.replaceChildren(isolate(typeof answer.password === 'string' ? answer.password : ''));
      reveal.textContent = text('passwordHide');
    });
    copy.addEventListener('click', () => perform('copyPassword', { id: record.id }, {
      status: rowStatus, busy: [copy], failed: 'passwordCopyFailed',
      shown: (answer) => (answer && answer.ok
        ? ['done', text('passwordCopied')] : ['problem', text('passwordCopyFailed')]),
    }));
    confirmed(remove, 'passwordDeleteConfirm', 'passwordDeleteYes', async () => {
      await perform('deletePassword', { id: record.id }, {
        status: rowStatus, busy: [reveal, copy, remove], failed: 'passwordDeleteFailed',
        shown: () => ['done', text('passwordDeleted')],
      });
      // Even a failed save leaves the record out of the vault: the list says
      // what the vault holds now, and the screen's status what came of it.
      await load(current(rowStatus));
    });
    return item;
  }

  // Reads the vault's list and draws it; |earlier|, when given, is shown in
  // the screen's status once the list is there.
  const load = (earlier = null) => showList('listPasswords', {
    status, pending: 'passwordsLoading', failed: 'passwordsListFailed', empty: 'passwordsEmpty',
    earlier,
    draw: (records) => {
      list.replaceChildren(...records.map(row));
      list.hidden = records.length === 0;
      return records.length;
    },
  });

  // A site typed as a host name is taken as its https address.
  function siteAddress(typed) {
    const resolved = Tavrin.address.resolveAddress(typed);
    return resolved && /^https?:/i.test(resolved) ? resolved : typed.trim();
  }

  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const { answer } = await perform('savePassword', {
      origin: siteAddress(site.value), username: user.value, password: secret.value,
    }, {
      status: formStatus, busy: [saveButton], pending: 'passwordSaving', failed: 'passwordSaveFailed',
      shown: () => ['done', text('passwordSaved')],
    });
    if (!answer) return;
    form.reset();
    await load();
  });

  Tavrin.settings.register('passwords', {
    show: () => load(),
    // Revealed passwords and a typed one do not outlive the screen.
    hide: () => {
      list.replaceChildren();
      secret.value = '';
    },
  });
})();
