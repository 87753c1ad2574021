// Runs the exact script that the browser runs for an interface event (written
// by ui_event_script_dump) in headless Chromium, both as a script run in the
// page and inline in an HTML document, and compares the event's detail with
// the event the dump was made from.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

const CHROMIUM = '/usr/bin/chromium';
const CHROMIUM_FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// The same event as the dump's, field by field.
const EXPECTED = {
  type: 'navigation',
  tabId: 'tab-1_A',
  title: 'Say "hi" \\ back\\slash\nnew line\r\ttab \u2028 \u2029 end',
  url: 'https://example.com/</script><script>alert(1)</script>',
  text: 'T\u00fcrk\u00e7e \u0130\u0131\u011f\u015f \u{1F600} \x01 \'',
  canGoBack: true,
  isLoading: false,
  status: -2147483648,
  ratio: 0.1,
  whole: 3,
  item: { fileName: 'a</SCRIPT >b.pdf', receivedBytes: 2147483647, parts: ['x', null, 7] },
};

const SCRIPT_PATH = process.env.UI_EVENT_SCRIPT;
let browser;
let script;

before(async () => {
  assert.ok(SCRIPT_PATH, 'UI_EVENT_SCRIPT names the dumped script');
  script = fs.readFileSync(SCRIPT_PATH, 'utf8');
  const { chromium } = await import('playwright-core');
  browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_FLAGS });
});

after(async () => {
  await browser?.close();
});

const LISTENER = `window.received = [];
  window.addEventListener('tavrin-cef-event', (e) => window.received.push(e.detail));`;

test('the script run in the page delivers the event as its detail', async () => {
  const page = await browser.newPage();
  await page.setContent('<!doctype html><meta charset="utf-8"><title>ui</title>');
  await page.evaluate(LISTENER);
  await page.addScriptTag({ content: script });
  const received = await page.evaluate(() => window.received);
  assert.deepEqual(received, [EXPECTED]);
  await page.close();
});

test('the script inline in an HTML document is not cut short by its strings', async () => {
  const page = await browser.newPage();
  await page.setContent(`<!doctype html><meta charset="utf-8"><title>ui</title>
    <script>${LISTENER}</script><script>${script}</script><p id="after">after</p>`);
  const received = await page.evaluate(() => window.received);
  assert.deepEqual(received, [EXPECTED]);
  assert.equal(await page.evaluate(() => document.scripts.length), 2);
  await page.close();
});
