// Tavrin itself under Wine, with Debian's chromium as its engine, driven as a
// user would drive it: the interface page is the fixture ui/live_ui.html
// (given with --tavrin-ui-url), tabs show the loopback fixture pages, and
// live_driver.exe clicks, types and reads pixels in Tavrin's windows. The
// checks look into the pages through the same chromium's DevTools endpoint.
// run_live.sh starts all of it and sets the environment read here.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { DevTools, waitFor } from './cdp.mjs';
import { drive } from './driver.mjs';

const ENGINE_URL = process.env.TAVRIN_ENGINE_URL;
const UI_URL = process.env.LIVE_UI_URL;
const WEB = process.env.LIVE_WEB_ORIGIN;
// The tabs lie below the interface page's bar (live_ui.html), at 96 DPI.
const BAR_HEIGHT = 80;

let devtools;
let ui;  // the interface page's session
let uiTarget;

const uiEvents = () => devtools.evaluate(ui, 'window.live.events');

// Opens |url| in a new active tab and waits until the interface page hears
// that it has loaded with |title|; the tab's id and session.
let tabCount = 0;
async function openTab(url, title) {
  const tabId = `live-${++tabCount}`;
  const opened = await devtools.evaluate(ui, `window.live.query({action: 'createTab',
    tabId: '${tabId}', url: ${JSON.stringify(url)}, active: true})`);
  assert.deepEqual(opened, { ok: true, answer: '{"ok":true,"runtime":"cef"}' });
  await waitFor(`the interface page to hear that ${url} loaded`, async () =>
    (await uiEvents()).find((event) => event.type === 'navigation' && event.tabId === tabId &&
      event.url === url && event.title === title && !event.isLoading));
  const { sessionId } = await devtools.attach(`the tab of ${url}`,
    (info) => info.url === url && info.targetId !== uiTarget);
  return { tabId, session: sessionId };
}

before(async () => {
  devtools = await DevTools.connect(ENGINE_URL);
  ({ targetId: uiTarget, sessionId: ui } =
    await devtools.attach('the interface page', (info) => info.url === UI_URL));
  // The target has the page's address from the start of its load on.
  await waitFor("the interface page's script", () =>
    devtools.evaluate(ui, "typeof window.live === 'object'").catch(() => false));
});

after(() => devtools?.close());

test('the interface page says hello through the bridge and gets its answer', async () => {
  const hello = await waitFor('the answer to hello',
    () => devtools.evaluate(ui, 'window.live.hello'));
  assert.deepEqual(hello, { ok: true, answer: '{"ok":true,"runtime":"cef"}' });
});

// Whether the screen's colour |colour| (rrggbb) is |expected|, give or take
// what the engine's JPEG frames change.
const near = (colour, expected) => /^[0-9a-f]{6}$/.test(colour) && colour.match(/../g).every(
  (pair, i) => Math.abs(parseInt(pair, 16) - parseInt(expected.slice(2 * i, 2 * i + 2), 16)) <= 8);

test("the interface page's render widget shows the page", async () => {
  let seen;
  await waitFor("the interface page's colour on screen", async () => {
    const [windowClass, colour] = await drive('pixel', '300', String(BAR_HEIGHT / 2));
    seen = `${windowClass} ${colour}`;
    return windowClass === 'Chrome_RenderWidgetHostHWND' && near(colour, 'f4e3c1');
  }).catch((error) => assert.fail(`${error.message}; last seen ${seen}`));
});

test('a tab tells the interface page its address and title', async () => {
  const url = `${WEB}/echo?title=Merhaba%20d%C3%BCnya&body=sekme`;
  const { tabId } = await openTab(url, 'Merhaba dünya');
  const events = (await uiEvents()).filter((event) => event.type === 'navigation' &&
    event.tabId === tabId);
  assert.equal(events.at(-1).canGoBack, false);
  // The load was told as it started, before its end.
  assert.ok(events.some((event) => event.isLoading), JSON.stringify(events));
});

test('a click and typed text in the render widget change the page', async () => {
  const { session: tab } = await openTab(`${WEB}/input.html`, 'Girdi');
  // The field lies at 40,40 to 240,70 of the page, the button at 40,100 to 160,140.
  const field = await drive('click', '140', String(BAR_HEIGHT + 55));
  assert.deepEqual(field, ['Chrome_RenderWidgetHostHWND']);
  await waitFor('the field to take the keyboard', () =>
    devtools.evaluate(tab, "document.activeElement?.id === 'field'"));
  await drive('type', '140', String(BAR_HEIGHT + 55), 'Çay 42');
  await waitFor('the typed text in the field', () =>
    devtools.evaluate(tab, "document.getElementById('field').value === 'Çay 42'"));
  await drive('click', '100', String(BAR_HEIGHT + 120));
  await waitFor('the button to change its text', () =>
    devtools.evaluate(tab, "document.getElementById('button').textContent === 'tıklandı'"));
});

test("the tab's render widget shows the page's colour", async () => {
  await openTab(`${WEB}/colour.html`, 'Renk');
  let seen;
  await waitFor("the tab's page colour on screen", async () => {
    const [windowClass, colour] = await drive('pixel', '300', String(BAR_HEIGHT + 200));
    seen = `${windowClass} ${colour}`;
    return windowClass === 'Chrome_RenderWidgetHostHWND' && near(colour, '2a7ae2');
  }).catch((error) => assert.fail(`${error.message}; last seen ${seen}`));
});

test('a submitted login form offers its credential to the interface page', async () => {
  const { session: tab } = await openTab(`${WEB}/login.html`, 'Giriş');
  await waitFor('the credential-capture script in the page', () =>
    devtools.evaluate(tab, 'window.__tavrinCredentialCaptureV1 === true'));
  await devtools.evaluate(tab, `
    document.getElementById('user').value = 'deniz@example.com';
    document.getElementById('password').value = 'gizli-parola-1';
    document.getElementById('login').requestSubmit();`);
  const offer = await waitFor('the credential offer', async () =>
    (await uiEvents()).find((event) => event.type === 'credential-offer'));
  assert.equal(offer.origin, WEB);
  assert.equal(offer.username, 'deniz@example.com');
  assert.ok(!JSON.stringify(offer).includes('gizli-parola-1'), 'the password left native code');
  assert.match(offer.token, /^credential-/);
});

// A tab's page is refused the interface's actions, even the interface page
// itself when a tab shows it.
for (const [page, title] of [['plain.html', 'Düz sayfa'], ['live_ui.html', 'Tavrin live interface']]) {
  test(`a tab page's query for an interface action is refused with 403 (${page})`, async () => {
    const origin = page === 'live_ui.html' ? new URL(UI_URL).origin : WEB;
    const { session: tab } = await openTab(`${origin}/${page}`, title);
    const refusal = await devtools.evaluate(tab, `new Promise((resolve) => window.cefQuery({
      request: JSON.stringify({action: 'createTab', tabId: 'from-page', url: 'about:blank'}),
      onSuccess: (answer) => resolve({answer}),
      onFailure: (code, message) => resolve({code, message}),
    }))`);
    assert.deepEqual(refusal, { code: 403, message: 'Tavrin native bridge is UI-only.' });
  });
}

test('the interface browser refuses to leave the interface page for a web page', async () => {
  await devtools.send('Page.enable', {}, ui);
  const outcome = devtools.nextEvent(ui, (event) =>
    (event.method === 'Page.frameNavigated' && !event.params.frame.parentId &&
      `navigated to ${event.params.frame.url}`) ||
    (event.method === 'Page.frameStoppedLoading' && 'stopped'));
  const target = `${WEB}/echo?title=web&body=web`;
  await devtools.evaluate(ui, `window.location.href = ${JSON.stringify(target)}; true`);
  assert.equal(await outcome, 'stopped');
  assert.equal(await devtools.evaluate(ui, 'location.href'), UI_URL);
  // The same document, with its events, still runs.
  assert.ok(await devtools.evaluate(ui, 'Array.isArray(window.live.events)'));
});
