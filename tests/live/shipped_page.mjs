// The interface page that Tavrin ships, as scripts/run.sh opens it: once its
// "hello" has been answered through the bridge it says so on its root
// element (data-bridge="ready"; "unavailable" when the bridge failed). Back
// and forward in a tab then repaint its toolbar on screen by themselves,
// with nothing else moving on the page. shipped_page_test.sh starts Tavrin,
// the loopback fixture pages and sets the environment read here.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { DevTools, waitFor } from './cdp.mjs';
import { drive } from './driver.mjs';

const WEB = process.env.LIVE_WEB_ORIGIN;
// Far above the few frames a repaint takes on a loaded machine, and far
// below forever, which is how long a lost frame stayed on screen.
const REPAINT_BOUND_MS = 30000;

let devtools;
let ui;

const inUi = (expression) => devtools.evaluate(ui, expression);

before(async () => {
  devtools = await DevTools.connect(process.env.TAVRIN_ENGINE_URL);
  ({ sessionId: ui } = await devtools.attach('the shipped interface page',
    (info) => info.url.replace(/[?#].*$/, '').endsWith('/bin/app/src/index.html')));
});

after(() => devtools?.close());

test('the shipped interface page reaches the bridge', async () => {
  const state = await waitFor("the page's bridge state", () =>
    inUi('document.documentElement.dataset.bridge ?? null').catch(() => null));
  assert.equal(state, 'ready');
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
  const address = await waitFor('the address box on screen', () => inUi(`(() => {
    const box = document.getElementById('address').getBoundingClientRect();
    const scale = window.devicePixelRatio;
    return box.width ? [Math.round((box.left + box.width / 2) * scale),
                        Math.round((box.top + box.height / 2) * scale)].map(String) : null;
  })()`));
  const first = `${WEB}/echo?title=bir&body=bir`;
  const second = `${WEB}/echo?title=iki&body=iki`;
  await drive('click', ...address, 'type', ...address, first, 'enter', ...address);
  const { sessionId: tab } = await devtools.attach('the tab', (info) => info.url === first);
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
