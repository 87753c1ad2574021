// The settings of the interface page that Tavrin ships, driven as a user
// drives them: live_driver.exe clicks and types at the places the page's
// elements take on screen, and the checks read the pages through chromium's
// DevTools endpoint. A password saved from a login form through the offer's
// popover is listed, revealed and deleted; a permission given in the prompt
// (raised by the runtime's test control) is listed and forgotten; clearing
// data deletes the site's cookie; the update check finds the update host's
// offer; a download asked for in the downloads screen is listed as it runs,
// paused, resumed, cancelled, retried and completed. settings_test.sh starts
// everything and sets the environment.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { DevTools, waitFor } from './cdp.mjs';
import { drive } from './driver.mjs';

const WEB = process.env.LIVE_WEB_ORIGIN;
const USER = 'deniz@example.com';
const PASSWORD = 'gizli-parola-1';

let devtools;
let ui;  // the shipped page's session
let tab;  // the login page's tab's session

const inUi = (expression) => devtools.evaluate(ui, expression);

// The point at the middle of the element |element| (an expression) of the
// page in |session|, in the main window's client pixels, for a page whose
// top left corner lies at |origin| (in CSS pixels of the interface page).
async function pointOf(session, element, origin = [0, 0]) {
  return devtools.evaluate(session, `(() => {
    const element = ${element};
    const box = element?.getBoundingClientRect();
    // Not there, or not drawn yet: the click that shows it may still be on
    // its way to the page.
    if (!box || box.width === 0 || box.height === 0) return null;
    const scale = window.devicePixelRatio;
    return [Math.round((${origin[0]} + box.left + box.width / 2) * scale),
            Math.round((${origin[1]} + box.top + box.height / 2) * scale)];
  })()`);
}

async function click(session, element, origin) {
  const point = await waitFor(`${element} on screen`, () => pointOf(session, element, origin));
  return drive('click', ...point.map(String));
}

const uiElement = (selector) => `document.querySelector(${JSON.stringify(selector)})`;
const clickUi = (selector) => click(ui, uiElement(selector));

// Where the tab's page lies: the content area of the interface page.
const contentOrigin = () => inUi(`(() => {
  const box = document.getElementById('content').getBoundingClientRect();
  return [box.left, box.top];
})()`);

// The text of the status line |selector| once it no longer waits.
const settled = (selector) => waitFor(`${selector} to settle`, () => inUi(`(() => {
  const line = document.querySelector(${JSON.stringify(selector)});
  return !line.hidden && line.dataset.tone && line.dataset.tone !== 'pending' && line.textContent;
})()`));

// The native side's own answer to |action|, asked through the bridge as the
// page asks.
const ask = async (action) => JSON.parse(await inUi(`new Promise((resolve, reject) =>
  window.cefQuery({ request: JSON.stringify({ action: '${action}' }), onSuccess: resolve,
                    onFailure: reject }))`));

// A session with the popover page (a data: URL) in which |element| is,
// among those that may still linger from earlier popovers.
async function popoverPage(element) {
  const sessions = new Map();
  return waitFor('the popover page', async () => {
    const { targetInfos } = await devtools.send('Target.getTargets');
    for (const info of targetInfos) {
      if (info.type !== 'page' || !info.url.startsWith('data:text/html')) continue;
      if (!sessions.has(info.targetId)) {
        const { sessionId } = await devtools.send('Target.attachToTarget',
          { targetId: info.targetId, flatten: true });
        sessions.set(info.targetId, sessionId);
      }
      const session = sessions.get(info.targetId);
      if (await devtools.evaluate(session, `!!${element}`).catch(() => false)) return session;
    }
    return null;
  });
}

const settingsShown = () => inUi("!document.getElementById('settings').hidden");

// Closes the settings and waits until the tab's page is on screen again.
async function closeSettings() {
  if (await settingsShown()) await clickUi('#closeSettings');
  await waitFor("the tab's page back on screen", async () =>
    !(await settingsShown()) && (await ask('getRuntimeState')).activeOverlayVisible);
}

async function openScreen(screen) {
  if (!(await settingsShown())) {
    await clickUi('#settingsButton');
    await waitFor('the settings', settingsShown);
  }
  await clickUi(`#settingsNav [data-screen="${screen}"]`);
  await waitFor(`the ${screen} screen`, () => inUi(
    `!document.querySelector('.settings-screen[data-screen="${screen}"]').hidden`));
}

before(async () => {
  devtools = await DevTools.connect(process.env.TAVRIN_ENGINE_URL);
  ({ sessionId: ui } = await devtools.attach('the shipped interface page',
    (info) => info.url.replace(/[?#].*$/, '').endsWith('/bin/app/src/index.html')));
  await waitFor("the page's bridge", () =>
    inUi("document.documentElement.dataset.bridge === 'ready'").catch(() => false));
});

after(() => devtools?.close());

test('a password saved from a login form is listed, revealed and deleted', async () => {
  const url = `${WEB}/login.html`;
  const address = (await pointOf(ui, uiElement('#address'))).map(String);
  await drive('click', ...address, 'type', ...address, url, 'enter', ...address);
  ({ sessionId: tab } = await devtools.attach('the login page', (info) => info.url === url));
  await waitFor('the credential-capture script in the page', () =>
    devtools.evaluate(tab, 'window.__tavrinCredentialCaptureV1 === true').catch(() => false));

  const origin = await contentOrigin();
  const field = async (id) =>
    (await pointOf(tab, `document.getElementById('${id}')`, origin)).map(String);
  const [user, secret] = [await field('user'), await field('password')];
  await drive('click', ...user, 'type', ...user, USER,
              'click', ...secret, 'type', ...secret, PASSWORD, 'enter', ...secret);

  // The offer's popover, where the interface page put it.
  await waitFor('the offer to save the password', () =>
    inUi("Tavrin.popovers.openKind() === 'credential-save'"));
  const popover = await popoverPage("document.getElementById('save')");
  await waitFor('the popover to show', () => devtools.evaluate(popover,
    "!document.body.classList.contains('pending')"));
  const place = await inUi(`(() => {
    const rect = Tavrin.popovers.sized('credential-save', document.getElementById('addressBox'), true);
    return [rect.x, rect.y];
  })()`);
  await click(popover, "document.getElementById('save')", place);
  await waitFor('the popover to close', () => inUi("Tavrin.popovers.openKind() === ''"));

  await openScreen('passwords');
  const row = await waitFor('the password in the list', () => inUi(`(() => {
    const row = [...document.querySelectorAll('.password-row')].find((item) =>
      item.querySelector('.password-user').textContent === ${JSON.stringify(USER)});
    return row && [row.dataset.id, row.querySelector('.password-site').textContent];
  })()`));
  assert.equal(row[1], WEB);
  const inRow = (index) =>
    `document.querySelectorAll('.password-row[data-id="${row[0]}"] .password-actions button')[${index}]`;
  await click(ui, inRow(0));
  await waitFor('the revealed password', () => inUi(
    `document.querySelector('.password-row[data-id="${row[0]}"] .password-value').textContent ===
     ${JSON.stringify(PASSWORD)}`));

  await click(ui, inRow(2));
  await click(ui, `document.querySelector('.password-row[data-id="${row[0]}"] .confirm .danger-button')`);
  assert.equal(await settled('#passwordsStatus'), 'Parola silindi.');
  assert.equal(await inUi(`document.querySelectorAll('.password-row[data-id="${row[0]}"]').length`), 0);
  assert.ok(!(await ask('listPasswords')).some((record) => record.id === row[0]));
});

test('a permission given in the prompt is listed and forgotten', async () => {
  await closeSettings();
  // The runtime's test control makes the tab's page ask for its location;
  // Tavrin asks the user in its message box.
  const origin = await contentOrigin();
  const [x, y] = (await pointOf(tab, 'document.body', origin)).map(String);
  assert.deepEqual(await drive('prompt', x, y, `${WEB}/`, '256'), ['Chrome_RenderWidgetHostHWND']);
  await waitFor('the permission prompt', () =>
    drive('answer', 'Tavrin site izni', 'yes').then(() => true, () => false));

  await openScreen('permissions');
  const sites = () => inUi(`[...document.querySelectorAll('.permission-site')].map((site) => [
    site.dataset.origin, [...site.querySelectorAll('.permission-kinds li')].map((line) =>
      line.textContent)])`);
  assert.deepEqual(await waitFor('the remembered permission', async () => {
    const listed = await sites();
    return listed.length > 0 && listed;
  }), [[WEB, ['Konumİzin verildi']]]);
  await click(ui, `document.querySelector('.permission-site .plain-button')`);
  assert.equal(await settled('#permissionsStatus'), 'Sitenin izinleri unutuldu.');
  assert.deepEqual(await sites(), []);
  assert.deepEqual(await ask('listPermissions'), []);
});

test("clearing browsing data deletes the site's cookie", async () => {
  await devtools.evaluate(tab, "document.cookie = 'oturum=1; max-age=3600'; document.cookie");
  await openScreen('clear-data');
  assert.deepEqual(await inUi("[...document.querySelectorAll('#clearSites li')].map((item) => item.textContent)"),
                   [WEB]);
  await clickUi('#clearData');
  const shown = await settled('#clearDataStatus');
  const counts = /^Temizlendi: (\d+) çerez silindi, (\d+) sitenin depolaması temizlendi\.$/.exec(shown);
  assert.ok(counts, shown);
  assert.ok(Number(counts[1]) >= 1, shown);
  assert.equal(Number(counts[2]), 1, shown);
  assert.equal(await devtools.evaluate(tab, 'document.cookie'), '');
});

test("the update check shows the update host's offer", async () => {
  await openScreen('about');
  assert.match(await waitFor('the version', () => inUi(
    "document.getElementById('versionLine').textContent")), /^Sürüm \d+\.\d+\.\d+ · Kanal: /);
  await clickUi('#checkUpdates');
  assert.equal(await settled('#updateStatus'), 'Yeni bir sürüm var: Tavrin 99 <b>Deneme</b>');
  assert.equal(await inUi("document.getElementById('updateDetails').textContent"),
               'Sürüm 99.0.0 · beta · 1,2 MB');
  assert.equal(await inUi("document.querySelectorAll('#updateStatus b').length"), 0);
});

test('a download asked for in the downloads screen runs, is paused, resumed, cancelled, retried ' +
     'and completes', async () => {
  await openScreen('downloads');
  // Nothing was downloaded before; the screen has read that, and its form
  // stays where it is.
  await waitFor('no downloads yet', () => inUi(
    "!document.getElementById('downloadsEmpty').hidden && document.getElementById('downloadsStatus').hidden"));
  // Half the file comes, the rest waits for the release.
  const field = (await pointOf(ui, uiElement('#downloadAddress'))).map(String);
  await drive('click', ...field, 'type', ...field, `${WEB}/download?bytes=300000&hold=ekran`,
              'enter', ...field);
  const rows = () => inUi(`[...document.querySelectorAll('.download-row')].map((row) => [
    row.dataset.id, row.querySelector('.download-name').textContent,
    row.querySelector('.download-state').textContent, row.querySelector('.download-meta').textContent,
    [...row.querySelectorAll('.download-actions button')].map((button) => button.textContent)])`);
  // The rows once |matches| them; a wait that ends without says what they were.
  const rowsWhen = (description, matches) => waitFor(description, async () => {
    const now = await rows();
    return matches(now) && now;
  }).catch(async (error) => {
    const form = await inUi(`[document.getElementById('downloadAddress').value,
      document.getElementById('downloadFormStatus').textContent]`);
    throw new Error(`${error.message}: ${JSON.stringify(await rows())}, the form ${JSON.stringify(form)}`);
  });
  const same = (one, other) => JSON.stringify(one) === JSON.stringify(other);
  const half = ['fixture.bin', 'İndiriliyor', '146 KB / 293 KB · %50', ['Duraklat', 'İptal et']];
  const [[first]] = await rowsWhen('the running download',
    (now) => now.length === 1 && same(now[0].slice(1), half));
  const button = (id, command) =>
    `document.querySelector('.download-row[data-id="${id}"] [data-command="${command}"]')`;
  const status = (text) => waitFor(`"${text}"`, () => inUi(
    `document.getElementById('downloadsStatus').textContent === ${JSON.stringify(text)}`));

  // Paused, it stays where it was; resumed, the file comes again from its
  // start, and the server holds its second half once more.
  await click(ui, button(first, 'pause'));
  await status('fixture.bin duraklatıldı.');
  const paused = [first, 'fixture.bin', 'Duraklatıldı', '146 KB / 293 KB · %50',
                  ['Sürdür', 'İptal et']];
  await rowsWhen('the paused download', (now) => same(now, [paused]));
  await click(ui, button(first, 'resume'));
  await status('fixture.bin sürdürülüyor.');
  await rowsWhen('the resumed download', (now) => now.length === 1 && same(now[0], [first, ...half]));

  await click(ui, button(first, 'cancel'));
  await status('fixture.bin iptal ediliyor.');
  const cancelled = [first, 'fixture.bin', 'İptal edildi', '146 KB / 293 KB', ['Yeniden dene']];
  await rowsWhen('the cancelled download', (now) => same(now, [cancelled]));

  // The retry is a new download of the same address, in the active tab,
  // saved beside the name the cancelled one still holds.
  await click(ui, button(first, 'retry'));
  await status('fixture.bin yeniden indiriliyor.');
  const again = ['fixture (1).bin', ...half.slice(1)];
  const [[second]] = await rowsWhen('the retried download',
    (now) => now.length === 2 && same(now[0].slice(1), again) && same(now[1], cancelled));
  assert.ok(Number(second) > Number(first), `${second} after ${first}`);
  await devtools.evaluate(tab, "fetch('/release?name=ekran').then(() => true)");
  await rowsWhen('the completed download', (now) => same(now, [
    [second, 'fixture (1).bin', 'Tamamlandı', '293 KB', ['Aç', 'Klasörde göster']], cancelled]));
  assert.deepEqual((await ask('listDownloads')).map((item) => [item.id, item.state]),
                   [[first, 'cancelled'], [second, 'completed']]);
});
