// Runs the exact script that the browser runs for an interface event (written
// by ui_event_script_dump) in headless Chromium, both as a script run in the
// page and inline in an HTML document, and compares the event's detail with
// the event the dump was made from. One page serves both checks.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import { STEP_TIMEOUT_MS } from './chromium.mjs';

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

const LISTENER = `window.received = [];
  window.addEventListener('tavrin-cef-event', (e) => window.received.push(e.detail));`;

export function uiEventScriptChecks(shared) {
  describe('interface event script', () => {
    let script;
    let context;
    let page;

    before(async () => {
      const path = process.env.UI_EVENT_SCRIPT;
      assert.ok(path, 'UI_EVENT_SCRIPT names the dumped script');
      script = fs.readFileSync(path, 'utf8');
      context = await shared.browser.newContext();
      context.setDefaultTimeout(STEP_TIMEOUT_MS);
      page = await context.newPage();
    });

    after(async () => {
      await context?.close();
    });

    test('the script run in the page delivers the event as its detail', async () => {
      await page.setContent('<!doctype html><meta charset="utf-8"><title>ui</title>');
      await page.evaluate(LISTENER);
      await page.addScriptTag({ content: script });
      const received = await page.evaluate(() => window.received);
      assert.deepEqual(received, [EXPECTED]);
    });

    test('the script inline in an HTML document is not cut short by its strings', async () => {
      await page.setContent(`<!doctype html><meta charset="utf-8"><title>ui</title>
        <script>${LISTENER}</script><script>${script}</script><p id="after">after</p>`);
      const received = await page.evaluate(() => window.received);
      assert.deepEqual(received, [EXPECTED]);
      assert.equal(await page.evaluate(() => document.scripts.length), 2);
    });
  });
}
