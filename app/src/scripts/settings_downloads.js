'use strict';
// The downloads screen: the downloads of this session, newest first, each
// with its state and progress, which the "download" events keep current, and
// the commands its state allows: pause, resume and cancel while it runs, open
// and show in its folder once complete, retry once cancelled or interrupted.
// The download folder opens on request, and a form downloads an address in
// the active tab.
window.Tavrin = window.Tavrin || {};

(() => {
  const { text } = Tavrin.texts;
  const {
    element, isolate, compose, show, perform, bytes,
  } = Tavrin.requestView;
  const byId = (id) => document.getElementById(id);
  const list = byId('downloadList');
  const empty = byId('downloadsEmpty');
  const status = byId('downloadsStatus');
  const openFolder = byId('openDownloadFolder');
  const form = byId('downloadForm');
  const address = byId('downloadAddress');
  const startButton = byId('downloadStart');
  const formStatus = byId('downloadFormStatus');

  const STATES = {
    started: 'downloadStateStarted',
    progressing: 'downloadStateProgressing',
    completed: 'downloadStateCompleted',
    cancelled: 'downloadStateCancelled',
    interrupted: 'downloadStateInterrupted',
  };
  // Each command's button, and what the status line says when the native
  // side carried it out and when it refused.
  const COMMANDS = {
    pause: ['downloadPause', 'downloadPaused', 'downloadPauseRefused'],
    resume: ['downloadResume', 'downloadResumed', 'downloadResumeRefused'],
    cancel: ['downloadCancel', 'downloadCancelAsked', 'downloadCancelRefused'],
    open: ['downloadOpen', 'downloadOpened', 'downloadOpenRefused'],
    'show-in-folder': ['downloadShowInFolder', 'downloadShown', 'downloadShowRefused'],
    retry: ['downloadRetry', 'downloadRetried', 'downloadRetryRefused'],
  };

  // The commands the native side takes for a download in its state: none
  // before its first report of progress.
  function commandsOf(record) {
    switch (record.state) {
      case 'progressing': return [record.paused ? 'resume' : 'pause', 'cancel'];
      case 'completed': return ['open', 'show-in-folder'];
      case 'cancelled':
      case 'interrupted': return ['retry'];
      default: return [];
    }
  }

  // The last form of each download, and its row, by id.
  const records = new Map();
  const rows = new Map();
  // The list has come once; until then no list is no news.
  let listed = false;
  // For each list on its way, the downloads that events reported meanwhile:
  // they are newer than what it holds.
  const reportedMeanwhile = new Set();

  const isRecord = (item) => Boolean(item) && typeof item.id === 'string' && item.id !== '';
  // The name the file was saved under ("rapor (1).pdf" when a "rapor.pdf"
  // was there), else the name the download came with.
  const savedName = (record) => {
    const path = String(record?.path ?? '');
    return path.slice(path.lastIndexOf('\\') + 1) || String(record?.fileName ?? '');
  };
  const nameOf = (id) => isolate(savedName(records.get(id)));
  const count = (value) => Math.max(0, Number(value) || 0);

  function showPresence() {
    list.hidden = rows.size === 0;
    empty.hidden = !listed || rows.size > 0;
  }

  function stateName(record, paused) {
    if (paused) return document.createTextNode(text('downloadStatePaused'));
    return Object.hasOwn(STATES, record.state)
      ? document.createTextNode(text(STATES[record.state])) : isolate(String(record.state));
  }

  // How much came: received of total (with the share while it runs), or
  // only what came when the total is not known; a complete file's size.
  function progressText(record, running) {
    const received = count(record.receivedBytes);
    const total = count(record.totalBytes);
    if (record.state === 'completed') return bytes(received);
    if (total === 0) return text('downloadReceived', { received: bytes(received) });
    const amounts = text('downloadProgress', { received: bytes(received), total: bytes(total) });
    if (!running) return amounts;
    const share = new Intl.NumberFormat(Tavrin.texts.language(), { style: 'percent' })
      .format(Math.min(1, Math.floor((100 * received) / total) / 100));
    return `${amounts} · ${share}`;
  }

  async function runCommand(id, command, button) {
    const [, doneKey, refusedKey] = COMMANDS[command];
    await perform('downloadAction', { id, command }, {
      status, busy: [button], failed: 'downloadActionFailed',
      shown: (answer) => (answer && answer.ok === true
        ? ['done', ...compose(doneKey, { name: nameOf(id) })]
        : ['problem', ...compose(refusedKey, { name: nameOf(id) })]),
    });
  }

  function commandButton(id, command) {
    const button = element('button', 'plain-button', text(COMMANDS[command][0]));
    button.type = 'button';
    button.dataset.command = command;
    button.addEventListener('click', () => runCommand(id, command, button));
    return button;
  }

  function makeRow(id) {
    const item = element('li', 'download-row');
    item.dataset.id = id;
    const head = element('div', 'download-head');
    const name = element('strong', 'download-name');
    const state = element('span', 'download-state');
    head.append(name, state);
    const bar = element('div', 'progress');
    bar.setAttribute('role', 'progressbar');
    bar.append(element('span'));
    const meta = element('p', 'download-meta');
    const actions = element('span', 'download-actions');
    item.append(head, bar, meta, actions);
    return {
      item, name, state, bar, meta, actions, commands: null,
    };
  }

  // Rows stand newest first: the higher id before the lower.
  function place(row, id) {
    const later = [...list.children].find((other) => Number(other.dataset.id) < Number(id));
    list.insertBefore(row.item, later ?? null);
  }

  function drawRow(row, record) {
    const running = record.state === 'started' || record.state === 'progressing';
    const paused = record.state === 'progressing' && record.paused === true;
    row.item.dataset.state = paused ? 'paused' : String(record.state);
    row.name.replaceChildren(isolate(savedName(record)));
    row.state.replaceChildren(stateName(record, paused));

    const received = count(record.receivedBytes);
    const total = count(record.totalBytes);
    row.bar.hidden = !running;
    row.bar.classList.toggle('indeterminate', total === 0);
    row.bar.setAttribute('aria-label', savedName(record));
    row.bar.setAttribute('aria-valuemin', '0');
    row.bar.setAttribute('aria-valuemax', String(total));
    row.bar.setAttribute('aria-valuenow', String(received));
    row.bar.firstElementChild.style.width =
      total > 0 ? `${Math.min(100, (100 * received) / total)}%` : '';
    row.meta.textContent = progressText(record, running);

    // The buttons change only with the commands, so that a press on one
    // outlasts the progress reports that come meanwhile. When they change,
    // the keyboard stays with the same command, else goes to the first.
    const commands = commandsOf(record);
    if (commands.join(' ') === row.commands) return;
    const focused = row.actions.contains(document.activeElement)
      ? document.activeElement.dataset.command : null;
    const buttons = commands.map((command) => commandButton(record.id, command));
    row.actions.replaceChildren(...buttons);
    row.commands = commands.join(' ');
    if (!focused) return;
    (buttons.find((button) => button.dataset.command === focused) ?? buttons[0])?.focus();
  }

  function put(record) {
    if (!isRecord(record)) return;
    records.set(record.id, record);
    let row = rows.get(record.id);
    if (!row) {
      row = makeRow(record.id);
      rows.set(record.id, row);
      place(row, record.id);
    }
    drawRow(row, record);
    showPresence();
  }

  Tavrin.bridge.on('download', (detail) => {
    if (!isRecord(detail.item)) return;
    for (const reported of reportedMeanwhile) reported.set(detail.item.id, detail.item);
    put(detail.item);
  });

  async function load() {
    const meanwhile = new Map();
    reportedMeanwhile.add(meanwhile);
    const { answer } = await perform('listDownloads', {}, {
      status, pending: 'downloadsLoading', failed: 'downloadsListFailed', shown: () => null,
    });
    reportedMeanwhile.delete(meanwhile);
    if (answer) {
      records.clear();
      rows.clear();
      list.replaceChildren();
      listed = true;
      for (const record of [...(Array.isArray(answer) ? answer : []), ...meanwhile.values()]) {
        put(record);
      }
    }
    showPresence();
  }

  openFolder.addEventListener('click', () => perform('openDownloads', {}, {
    status, busy: [openFolder], failed: 'downloadsFolderFailed',
    shown: (answer) => (answer && answer.ok === true
      ? ['done', text('downloadsFolderOpened')] : ['problem', text('downloadsFolderRefused')]),
  }));

  // What was typed as an http or https address (a host name is taken as
  // its https address, as in the address field), or the key of why not.
  function typedAddress() {
    const typed = address.value.trim();
    if (!typed) return { refused: 'downloadAddressEmpty' };
    const url = Tavrin.address.resolveAddress(typed);
    if (!url || !/^https?:/i.test(url)) return { refused: 'downloadAddressNotWeb' };
    return { url };
  }

  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const { url, refused } = typedAddress();
    const tabId = Tavrin.tabs.active()?.tabId;
    if (refused || !tabId) {
      show(formStatus, 'problem', text(refused ?? 'downloadNoTab'));
      address.focus();
      return;
    }
    const { answer } = await perform('startDownload', { tabId, url }, {
      status: formStatus, busy: [startButton], pending: 'downloadStarting',
      failed: 'downloadStartFailed',
      shown: (reply) => (reply && reply.ok === true
        ? ['done', text('downloadStarted')] : ['problem', text('downloadStartRefused')]),
    });
    if (answer && answer.ok === true) address.value = '';
  });

  Tavrin.settings.register('downloads', { show: () => load() });
})();
