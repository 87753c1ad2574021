// Tavrin started with an address (`run.sh URL`), as a user starts it from a
// link or a shortcut: the address opens in the first tab, which has the
// keyboard from the start, and the keys work there before any click: typed
// text reaches the page, and Ctrl+T opens a tab whose address field takes
// what is typed next. started_with_address_test.sh starts Tavrin and sets the
// environment read here.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { DevTools, waitFor } from './cdp.mjs';
import { attachShippedPage, keyboardOwner, pressKeys, typeKeys } from './shipped_ui.mjs';

const START_URL = process.env.LIVE_START_URL;

let devtools;
let ui;  // the shipped page's session
let tab;  // the first tab's page

const inUi = (expression) => devtools.evaluate(ui, expression);

before(async () => {
  devtools = await DevTools.connect(process.env.TAVRIN_ENGINE_URL);
  ui = await attachShippedPage(devtools);
  ({ sessionId: tab } = await devtools.attach('the first tab', (info) => info.url === START_URL));
  await waitFor('the first tab to load', () =>
    devtools.evaluate(tab, "document.readyState === 'complete'").catch(() => false));
});

after(() => devtools?.close());

test('the first tab has the keyboard, and typed text reaches its page', async () => {
  await waitFor('the tab to take the keyboard', async () => (await keyboardOwner()) === 'tab');
  await devtools.evaluate(tab, "document.getElementById('field').focus(); true");
  await typeKeys('merhaba');
  await waitFor('the typed text in the page', () =>
    devtools.evaluate(tab, "document.getElementById('field').value === 'merhaba'"));
});

test('Ctrl+T before any click opens a tab whose address field takes the typing', async () => {
  const tabs = await inUi("document.querySelectorAll('.tab').length");
  await pressKeys('ctrl+t');
  await waitFor('the new tab', async () =>
    (await inUi("document.querySelectorAll('.tab').length")) === tabs + 1);
  await typeKeys('yeni sekme');
  await waitFor('the typed text', async () =>
    (await inUi("document.getElementById('address').value")) === 'yeni sekme');
  assert.equal(await keyboardOwner(), 'interface');
});
