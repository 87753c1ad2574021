'use strict';
// The site permissions screen: the remembered decisions, by site and kind;
// one site, or every site, is forgotten on request.
window.Tavrin = window.Tavrin || {};

(() => {
  const { text } = Tavrin.texts;
  const {
    element, isolate, current, perform, showList, confirmed,
  } = Tavrin.requestView;
  const sites = document.getElementById('permissionSites');
  const status = document.getElementById('permissionsStatus');
  const forgetAll = document.getElementById('forgetAllPermissions');

  const KINDS = {
    geolocation: 'permissionGeolocation',
    notifications: 'permissionNotifications',
    'clipboard-read': 'permissionClipboardRead',
    'midi-sysex': 'permissionMidiSysex',
    'pointer-lock': 'permissionPointerLock',
    camera: 'permissionCamera',
    microphone: 'permissionMicrophone',
    'camera-microphone': 'permissionCameraMicrophone',
    'screen-capture': 'permissionScreenCapture',
    'file-system': 'permissionFileSystem',
    'local-network': 'permissionLocalNetwork',
    other: 'permissionOther',
  };

  // A kind this page does not know is shown as it is named.
  function kindName(kind) {
    return Object.hasOwn(KINDS, kind) ? document.createTextNode(text(KINDS[kind])) : isolate(kind);
  }

  // The decisions grouped by site, in the order listed.
  function bySite(entries) {
    const groups = new Map();
    for (const entry of entries) {
      if (!entry || typeof entry.origin !== 'string') continue;
      if (!groups.has(entry.origin)) groups.set(entry.origin, []);
      groups.get(entry.origin).push(entry);
    }
    return groups;
  }

  function siteCard(origin, entries) {
    const card = element('li', 'card permission-site');
    card.dataset.origin = origin;
    const head = element('div', 'permission-head');
    const name = element('strong', 'permission-origin');
    name.append(isolate(origin));
    const forget = element('button', 'plain-button', text('permissionForgetSite'));
    forget.type = 'button';
    head.append(name, forget);
    const kinds = element('ul', 'permission-kinds');
    for (const entry of entries) {
      const allowed = entry.decision === 'allow';
      const line = element('li');
      const kind = element('span', 'permission-kind');
      kind.append(kindName(String(entry.permission)));
      const decision = element('span', `decision ${allowed ? 'allow' : 'deny'}`,
                               text(allowed ? 'permissionAllow' : 'permissionDeny'));
      line.append(kind, decision);
      kinds.append(line);
    }
    card.append(head, kinds);
    forget.addEventListener('click', async () => {
      await perform('clearPermissionsForOrigin', { origin }, {
        status, busy: [forget], failed: 'permissionForgetFailed',
        shown: (answer) => (answer && answer.ok
          ? ['done', text('permissionForgotten')] : ['problem', text('permissionForgetRefused')]),
      });
      await load(current(status));
    });
    return card;
  }

  const load = (earlier = null) => showList('listPermissions', {
    status, pending: 'permissionsLoading', failed: 'permissionsListFailed',
    empty: 'permissionsEmpty', earlier,
    draw: (entries) => {
      const groups = bySite(entries);
      sites.replaceChildren(...[...groups].map(([origin, kinds]) => siteCard(origin, kinds)));
      sites.hidden = groups.size === 0;
      forgetAll.hidden = groups.size === 0;
      return groups.size;
    },
  });

  confirmed(forgetAll, 'permissionForgetAllConfirm', 'permissionForgetAllYes', async () => {
    await perform('clearPermissions', {}, {
      status, busy: [forgetAll], failed: 'permissionForgetFailed',
      shown: () => ['done', text('permissionsAllForgotten')],
    });
    await load(current(status));
  });

  Tavrin.settings.register('permissions', { show: () => load() });
})();
