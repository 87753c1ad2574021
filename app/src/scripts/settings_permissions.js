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

  // A permission prompt's decisions are kept under the origin as the engine
  // names it ("https://site/"), the device chooser's without the last slash:
  // both are one site to the user.
  function siteOf(origin) {
    const bare = /^([a-z][a-z0-9+.-]*:\/\/[^/]+)\/$/i.exec(origin);
    return bare ? bare[1] : origin;
  }

  // The decisions grouped by site, in the order listed.
  function bySite(entries) {
    const groups = new Map();
    for (const entry of entries) {
      if (!entry || typeof entry.origin !== 'string') continue;
      const site = siteOf(entry.origin);
      if (!groups.has(site)) groups.set(site, []);
      groups.get(site).push(entry);
    }
    return groups;
  }

  function siteCard(site, entries) {
    const card = element('li', 'card permission-site');
    card.dataset.origin = site;
    const head = element('div', 'permission-head');
    const name = element('strong', 'permission-origin');
    name.append(isolate(site));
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
    // Forgetting the site forgets it under each name it is kept by; the
    // first refusal stops there.
    const origins = [...new Set(entries.map((entry) => entry.origin))];
    forget.addEventListener('click', async () => {
      for (const origin of origins) {
        const { answer } = await perform('clearPermissionsForOrigin', { origin }, {
          status, busy: [forget], failed: 'permissionForgetFailed',
          shown: (reply) => (reply && reply.ok
            ? ['done', text('permissionForgotten')] : ['problem', text('permissionForgetRefused')]),
        });
        if (!answer || !answer.ok) break;
      }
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
