// The interface page that Tavrin ships, as scripts/run.sh opens it, used as a
// user uses it through the X display: the keys go where the keyboard focus
// is (xdotool types into the display, Wine hands the keys to the focused
// window), the title bar is dragged with the pointer, a download link is
// clicked and a download's address typed, a page goes fullscreen and back
// with Escape, the pointer leaves the interface page for a tab, back and
// forward repaint the toolbar on screen by themselves (with nothing else
// moving on the page), and further `run.sh URL` starts hand their URLs
// over. Once its "hello" has been answered through the bridge the page says
// so on its root element (data-bridge="ready"; "unavailable" when the
// bridge failed).
// shipped_page_test.sh starts Tavrin and sets the environment read here.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { promisify } from 'node:util';
import { DevTools, waitFor } from './cdp.mjs';
import { drive } from './driver.mjs';
import { attachShippedPage, keyboardOwner, pressKeys, typeKeys, xdotool } from './shipped_ui.mjs';

const WEB = process.env.LIVE_WEB_ORIGIN;
// Far above the few frames a repaint takes on a loaded machine, and far
// below forever, which is how long a lost frame stayed on screen.
const REPAINT_BOUND_MS = 30000;
const RUN_SCRIPT = path.resolve(import.meta.dirname ?? path.dirname(new URL(import.meta.url).pathname),
  '../../scripts/run.sh');

let devtools;
let ui;  // the shipped page's session

const inUi = (expression) => devtools.evaluate(ui, expression);
const address = () => inUi("document.getElementById('address').value");
const addressFocused = () => inUi("document.activeElement?.id === 'address'");

const activeTabBusy = () => inUi(
  "document.querySelector('.tab[aria-selected=\"true\"]').getAttribute('aria-busy')");

// The native side's own answer to |action|, asked through the bridge as the
// page asks.
const ask = async (action) => JSON.parse(await inUi(`new Promise((resolve, reject) =>
  window.cefQuery({ request: JSON.stringify({ action: '${action}' }), onSuccess: resolve,
                    onFailure: reject }))`));

// The point in the middle of the page element |selector| of the interface
// page, or |offset| (CSS pixels) from its top left corner, in screen pixels.
async function screenPointOf(selector, offset = null) {
  const [left, top] = (await drive('rect'))[0].split(' ').map(Number);
  const point = await waitFor(`${selector} on screen`, () => inUi(`(() => {
    const box = document.querySelector(${JSON.stringify(selector)})?.getBoundingClientRect();
    if (!box || box.width === 0) return null;
    const scale = window.devicePixelRatio;
    const [x, y] = ${JSON.stringify(offset)} ?? [box.width / 2, box.height / 2];
    return [Math.round((box.left + x) * scale), Math.round((box.top + y) * scale)];
  })()`));
  return [left + point[0], top + point[1]];
}

// The active tab's page: the target showing |url|.
const tabSession = async (url) => (await devtools.attach(`the tab of ${url}`,
  (info) => info.url === url)).sessionId;

// Opens |url| by typing it into the address field, which has the keyboard.
async function typeAddress(url) {
  await waitFor('the address field to take the keyboard', addressFocused);
  await typeKeys(url);
  await waitFor(`${url} typed`, async () => (await address()) === url);
  await pressKeys('Return');
  return tabSession(url);
}

// Gives the tab's page the keyboard with a click into it.
async function clickIntoTab(url) {
  const [x, y] = await screenPointOf('#content');
  await xdotool('mousemove', String(x), String(y), 'click', '1');
  await waitFor(`the tab of ${url} to take the keyboard`,
    async () => (await keyboardOwner()) === 'tab');
}

before(async () => {
  devtools = await DevTools.connect(process.env.TAVRIN_ENGINE_URL);
  ui = await attachShippedPage(devtools);
});

after(() => devtools?.close());

test('the shipped interface page reaches the bridge', async () => {
  const state = await waitFor("the page's bridge state", () => inUi(
    'document.documentElement.dataset.bridge ?? null').catch(() => null));
  assert.equal(state, 'ready');
});

test('typing right after start-up goes into the address field', async () => {
  assert.equal(await keyboardOwner(), 'interface');
  const url = `${WEB}/echo?title=ilk&body=start`;
  await typeAddress(url);
  await waitFor('the first tab to load', async () =>
    (await inUi("document.querySelector('.tab[aria-selected=\"true\"] .tab-title').textContent")) ===
      'ilk');
  // The tab has the keyboard now: the interface page shows no focus, and the
  // address field neither its caret nor its focus ring.
  await waitFor('the tab to take the keyboard', async () => (await keyboardOwner()) === 'tab');
  await waitFor('the interface page to show no focus', async () => (await inUi(`(() => {
    const address = document.querySelector('.address');
    const probe = address.appendChild(document.createElement('i'));
    probe.style.color = 'var(--focus)';
    const ring = getComputedStyle(probe).color;
    probe.remove();
    return [document.hasFocus(), getComputedStyle(address).borderTopColor === ring];
  })()`)).join() === 'false,false');
});

test('Ctrl+L in a page, then typing, opens the typed address', async () => {
  await clickIntoTab(`${WEB}/echo?title=ilk&body=start`);
  await pressKeys('ctrl+l');
  assert.ok(await waitFor('the address field to take the keyboard', addressFocused));
  assert.equal(await keyboardOwner(), 'interface');
  await typeAddress(`${WEB}/echo?title=ikinci&body=l`);
});

test('Ctrl+T in a page, then typing, keeps the typed text', async () => {
  await clickIntoTab(`${WEB}/echo?title=ikinci&body=l`);
  const tabs = await inUi("document.querySelectorAll('.tab').length");
  await pressKeys('ctrl+t');
  await waitFor('the new tab', async () =>
    (await inUi("document.querySelectorAll('.tab').length")) === tabs + 1);
  await typeKeys('yeni sekme');
  await waitFor('the typed text', async () => (await address()) === 'yeni sekme');
  // Still there once the new tab has settled.
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.equal(await address(), 'yeni sekme');
  assert.ok(await addressFocused());
});

test('the title bar drags the window', async () => {
  const rect = async () => (await drive('rect'))[0].split(' ').map(Number);
  const [left, top] = await rect();
  const [x, y] = await screenPointOf('.drag-space');
  await xdotool('mousemove', String(x), String(y), 'mousedown', '1');
  for (const step of [1, 2, 3]) {
    await xdotool('mousemove', String(x + 40 * step), String(y + 25 * step));
  }
  await xdotool('mouseup', '1');
  const moved = await waitFor('the window to move', async () => {
    const [newLeft, newTop] = await rect();
    return newLeft !== left || newTop !== top ? [newLeft - left, newTop - top] : null;
  });
  assert.deepEqual(moved, [120, 75]);
});

test("a download link's tab stops loading once its file is saved", async () => {
  const page = `${WEB}/download_link.html`;
  await pressKeys('ctrl+l');
  const tab = await typeAddress(page);
  await waitFor('the link page', () => devtools.evaluate(tab,
    "document.readyState === 'complete' && !!document.getElementById('link')"));
  await waitFor('the tab to have loaded', async () => (await activeTabBusy()) === 'false');
  await devtools.evaluate(tab, "document.getElementById('link').click(); true");
  await waitFor('the file to be saved', async () => (await ask('listDownloads')).some(
    (item) => item.fileName.startsWith('fixture') && item.state === 'completed'));
  await waitFor('the tab to stop loading', async () => (await activeTabBusy()) === 'false');
  assert.equal(await address(), page);

  // A typed address that turns out to be a download leaves the page, and
  // the address field shows the page's address again.
  const saved = (await ask('listDownloads')).length;
  await pressKeys('ctrl+l');
  await waitFor('the address field to take the keyboard', addressFocused);
  await typeKeys(`${WEB}/download?bytes=5000`);
  await pressKeys('Return');
  await waitFor('the typed file to be saved', async () => {
    const downloads = await ask('listDownloads');
    return downloads.length > saved && downloads.at(-1).state === 'completed';
  });
  await waitFor('the tab to stop loading', async () => (await activeTabBusy()) === 'false');
  await waitFor('the address field to show the page again', async () => (await address()) === page);
  assert.equal(await devtools.evaluate(tab, 'location.href'), page);
});

test("a page's fullscreen fills the window and lasts until Escape", async () => {
  const page = `${WEB}/fullscreen.html`;
  await pressKeys('ctrl+l');
  const tab = await typeAddress(page);
  await waitFor('the fullscreen page', () => devtools.evaluate(tab,
    "document.readyState === 'complete' && !!document.getElementById('full')"));
  const width = Number(await devtools.evaluate(tab, 'innerWidth'));
  const fullscreen = () => devtools.evaluate(tab, '[!!document.fullscreenElement, innerWidth]');
  // The page's button, at 20 to 220 by 20 to 60 of it.
  const [x, y] = await screenPointOf('#content', [100, 40]);
  await xdotool('mousemove', String(x), String(y), 'click', '1');
  await waitFor('the page fullscreen in the whole window', async () => {
    const [full, now] = await fullscreen();
    return full && now > width;
  });
  // It lasts as the window grows with it (a fullscreen engine window resized
  // over the protocol once left fullscreen a tenth of a second in).
  for (let look = 0; look < 15; look += 1) {
    await new Promise((done) => setTimeout(done, 100));
    const [full, now] = await fullscreen();
    assert.ok(full && now > width, `fullscreen ${full}, ${now} wide, after ${look * 100} ms`);
  }
  await pressKeys('Escape');
  await waitFor('the page back in its tab', async () => {
    const [full, now] = await fullscreen();
    return !full && now === width;
  });
});

// The active tab shows a page (the download link's) over the interface page.
test('the pointer leaving the interface page for a tab leaves nothing hovered there', async () => {
  const hovered = () =>
    inUi("[...document.querySelectorAll('button:hover')].map((button) => button.id).join()");
  const [x, y] = await screenPointOf('#downloads');
  await xdotool('mousemove', String(x), String(y));
  await waitFor('the downloads button under the pointer',
    async () => (await hovered()) === 'downloads');
  const [pageX, pageY] = await screenPointOf('#content');
  await xdotool('mousemove', String(pageX), String(pageY));
  await waitFor('no button of the interface page under the pointer',
    async () => (await hovered()) === '');
});

// Where a toolbar button lies on screen, in the main window's client pixels:
// a point on its arrow's line (the middle of its icon) and a point of its
// own background beside the icon.
const buttonPoints = (id) => inUi(`(() => {
  const button = document.getElementById('${id}');
  const icon = button.querySelector('svg').getBoundingClientRect();
  const box = button.getBoundingClientRect();
  const scale = window.devicePixelRatio;
  const at = (x, y) => [Math.round(x * scale), Math.round(y * scale)];
  return { line: at(icon.left + icon.width / 2, icon.top + icon.height / 2),
           background: at(box.left + 3, box.top + box.height / 2) };
})()`);

// How far the arrow stands out from its button on screen: the largest
// difference of colour along a short upright run across its line. A
// disabled button is drawn faint (opacity .38).
async function contrastOnScreen(points) {
  const [x, y] = points.line;
  const reads = [];
  for (let dy = -2; dy <= 2; ++dy) reads.push('pixel', String(x), String(y + dy));
  reads.push('pixel', ...points.background.map(String));
  const lines = await drive(...reads);
  const colours = lines.filter((line) => /^[0-9a-f]{6}$/.test(line))
    .map((colour) => colour.match(/../g).map((pair) => parseInt(pair, 16)));
  const background = colours.pop();
  return Math.max(...colours.map((colour) =>
    Math.max(...colour.map((channel, i) => Math.abs(channel - background[i])))));
}

// Waits, with nothing else moving on the page or the mouse, until the screen
// shows |bright| clearly stronger than |faint|.
async function screenShows(what, bright, faint) {
  const deadline = Date.now() + REPAINT_BOUND_MS;
  let seen;
  for (;;) {
    const strong = await contrastOnScreen(bright);
    const weak = await contrastOnScreen(faint);
    seen = `${strong} against ${weak}`;
    if (strong > 1.6 * weak && strong > 40) return;
    if (Date.now() > deadline) assert.fail(`the screen never showed ${what}; last seen ${seen}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

const toolbarIs = (canGoBack, canGoForward) => waitFor(
  `the toolbar's own state: back ${canGoBack}, forward ${canGoForward}, not loading`,
  () => inUi(`document.getElementById('back').disabled === ${!canGoBack} &&
    document.getElementById('forward').disabled === ${!canGoForward} &&
    !document.getElementById('reload').classList.contains('stopping')`));

test('back and forward repaint the toolbar by themselves', async () => {
  const first = `${WEB}/echo?title=bir&body=bir`;
  const second = `${WEB}/echo?title=iki&body=iki`;
  // A new tab, with no history of its own.
  const tabs = await inUi("document.querySelectorAll('.tab').length");
  await pressKeys('ctrl+t');
  await waitFor('the new tab', async () =>
    (await inUi("document.querySelectorAll('.tab').length")) === tabs + 1);
  const tab = await typeAddress(first);
  // A page that moves on before its load has ended replaces its entry.
  await waitFor(`the tab at ${first} loaded`, () =>
    devtools.evaluate(tab, "document.readyState === 'complete'").catch(() => false));
  await toolbarIs(false, false);
  await devtools.evaluate(tab, `location.href = ${JSON.stringify(second)}`);
  await waitFor(`the tab at ${second}`, () =>
    inUi(`document.getElementById('address').value === ${JSON.stringify(second)}`));
  await toolbarIs(true, false);
  const back = await buttonPoints('back');
  const forward = await buttonPoints('forward');
  await screenShows('back enabled and forward disabled', back, forward);

  await drive('click', ...back.background.map(String));
  await toolbarIs(false, true);
  await screenShows('forward enabled and back disabled after going back', forward, back);

  await drive('click', ...forward.background.map(String));
  await toolbarIs(true, false);
  await screenShows('back enabled and forward disabled after going forward', back, forward);
});

// The first start as a user runs it; the others straight through the
// product's executable, as run.sh starts it for a second start, so that they
// come in quick succession. Each ends with 0 only when its URL was taken.
test('twenty URLs handed over in a row each open a tab', async () => {
  const run = promisify(execFile);
  const env = { ...process.env, TAVRIN_RUN_PREFIX: process.env.WINEPREFIX, WINEDEBUG: '-all' };
  const product = path.join(process.env.TAVRIN_BUILD_DIR, 'bin', 'tavrin.exe');
  for (let round = 1; round <= 20; ++round) {
    const url = `${WEB}/echo?title=devir-${round}&body=${round}`;
    if (round === 1) {
      await run('bash', [RUN_SCRIPT, url], { env });
    } else {
      await run('/usr/lib/wine/wine64', [product, url], { env });
    }
    await tabSession(url);
  }
});
