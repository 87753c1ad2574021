// Loads the popover pages exactly as the browser builds them (data URLs
// written by popover_pages_dump) in headless Chromium, with a stub
// window.cefQuery that records each request and is answered by the test, and
// a fake clock for the pages' frames and delays. Each check has a page of its
// own, since a page's fake clock cannot be installed twice.
import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { STEP_TIMEOUT_MS } from './chromium.mjs';

// The dump's outside values.
const MARKUP = '<img src=x onerror="window.__pwned=1">';
const QUOTES = '"\'><b onclick="window.__pwned=2">q</b>';
const SCRIPT_END = '</script><script>window.__pwned=3</script>';
// The dump's spoofing values: a host that starts like a bank's, and a name
// with a right-to-left override that would read "admin@bank.com".
const SPOOF_ORIGIN = `https://accounts.example-bank.com.${'a'.repeat(400)}.attacker.test`;
const REVERSED_NAME = 'admin\u202emoc.knab@';
const BIDI_CONTROLS = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/;

// Records every request; the test answers them by their number.
const STUB = `
  window.__requests = [];
  window.__queries = [];
  window.cefQuery = (query) => {
    window.__requests.push(JSON.parse(query.request));
    window.__queries.push(query);
    return window.__queries.length;
  };
  window.__answer = (index, text) => window.__queries[index].onSuccess(text);
  window.__fail = (index, code, message) => window.__queries[index].onFailure(code, message);
`;

const PAGES = process.env.POPOVER_PAGES;
// Far beyond any page's load, so the clock never has to go back.
const LOADED_AT_MS = 600000;
let browser;

// Opens the dumped page |name| with the stub and a fake clock; script errors
// fail the test.
async function open(name) {
  const url = fs.readFileSync(path.join(PAGES, `${name}.url`), 'utf8');
  assert.ok(url.startsWith('data:text/html;base64,'));
  const page = await browser.newPage();
  page.setDefaultTimeout(STEP_TIMEOUT_MS);
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  // Time runs while the page loads, then stands until a test moves it.
  await page.clock.install({ time: 0 });
  await page.addInitScript(STUB);
  await page.goto(url);
  await page.clock.pauseAt(LOADED_AT_MS);
  return page;
}

// Where each character of the text in the <bdi> of |selector| is drawn, and
// the box of the element that clips it (|clip|, else the <bdi>'s parent).
function layoutOf(page, selector, clip) {
  return page.evaluate(([selector, clip]) => {
    const bdi = document.querySelector(selector);
    const text = bdi.firstChild;
    const box = (clip ? document.querySelector(clip) : bdi.parentElement).getBoundingClientRect();
    const range = document.createRange();
    const chars = [];
    for (let i = 0; i < text.length; i++) {
      range.setStart(text, i);
      range.setEnd(text, i + 1);
      const r = range.getBoundingClientRect();
      chars.push({ left: r.left, right: r.right });
    }
    return { text: text.data, chars, left: box.left, right: box.right };
  }, [selector, clip]);
}

// The characters are drawn left to right in their stored order.
function assertStoredOrder(layout) {
  for (let i = 1; i < layout.chars.length; i++) {
    assert.ok(layout.chars[i].left >= layout.chars[i - 1].right - 0.5,
              `${JSON.stringify(layout.text[i])} at ${i} is drawn after the one before it`);
  }
}

// The host's end is in sight and its start is cut.
function assertEndInSight(layout) {
  const last = layout.chars.at(-1);
  assert.ok(last.left >= layout.left && last.right <= layout.right + 0.5,
            `the last character ${JSON.stringify(last)} lies in ${layout.left}..${layout.right}`);
  assert.ok(layout.chars[0].right <= layout.left, 'the start is cut');
}

async function close(page) {
  assert.deepEqual(page.errors, []);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
  assert.equal(await page.locator('img').count(), 0);
  await page.close();
}

const requests = (page) => page.evaluate(() => window.__requests);

// tavrinOpen as the browser runs it, then the two frames it waits for.
async function reveal(page) {
  assert.equal(await page.evaluate(() => document.body.classList.contains('pending')), true);
  await page.evaluate(() => window.tavrinOpen?.());
  await page.clock.runFor(100);
  assert.equal(await page.evaluate(() => document.body.classList.contains('pending')), false);
}

export function popoverPagesChecks(shared) {
  describe('popover pages', () => {
    before(() => {
      assert.ok(PAGES, 'POPOVER_PAGES names the dumped pages');
      browser = shared.browser;
    });

    describe('address suggestions', () => {
      test('outside values are text, and the highlight follows tavrinSetActive', async () => {
        const page = await open('address-suggestions');
        assert.equal(await page.evaluate(() => document.body.className), 'dark pending');
        await reveal(page);
        const rows = await page.$$eval('button.suggestion', (buttons) => buttons.map((b) => ({
          index: b.dataset.index,
          icon: b.querySelector('.icon').textContent,
          title: b.querySelector('strong').textContent,
          url: b.querySelector('small').textContent,
          kind: b.querySelector('.kind').textContent,
        })));
        assert.deepEqual(rows, [
          { index: '0', icon: '\u2605', title: MARKUP, url: QUOTES, kind: SCRIPT_END },
          { index: '1', icon: SCRIPT_END, title: QUOTES, url: SCRIPT_END, kind: MARKUP },
          { index: '2', icon: '', title: 'T\u00fcrk\u00e7e', url: 'https://t.example/', kind: '' },
        ]);
        assert.equal(await page.locator('b').count(), 0);
        assert.equal(await page.getAttribute('section', 'aria-label'), 'Adres \u00f6nerileri');

        const highlight = () => page.$$eval('button.suggestion', (buttons) =>
          buttons.map((b) => [b.classList.contains('active'), b.getAttribute('aria-selected')]));
        await page.evaluate(() => window.tavrinSetActive(1));
        assert.deepEqual(await highlight(),
                         [[false, 'false'], [true, 'true'], [false, 'false']]);
        for (const index of [3, 7, -1]) {
          await page.evaluate((i) => window.tavrinSetActive(i), index);
          assert.deepEqual(await highlight(),
                           [[false, 'false'], [false, 'false'], [false, 'false']], `${index}`);
        }
        await close(page);
      });

      test('the pointer highlights a row and a click chooses it by its index', async () => {
        const page = await open('address-suggestions');
        await reveal(page);
        await page.hover('button[data-index="2"]');
        assert.equal(await page.getAttribute('button[data-index="2"]', 'aria-selected'), 'true');
        await page.click('button[data-index="2"]');
        await page.click('button[data-index="0"]');
        assert.deepEqual(await requests(page), [
          { action: 'chooseAddressSuggestion', index: 2 },
          { action: 'chooseAddressSuggestion', index: 0 },
        ]);
        // A failed answer changes nothing.
        await page.evaluate(() => window.__fail(0, 403, 'no'));
        await close(page);
      });
    });

    describe('device chooser', () => {
      test('groups, texts and outside values', async () => {
        const page = await open('device-chooser');
        assert.equal(await page.evaluate(() => document.body.dataset.token), QUOTES);
        const origin = page.locator('p.origin');
        assert.equal(await origin.textContent(), `${MARKUP} wants to use compatible devices.`);
        assert.equal(await origin.getAttribute('title'), MARKUP);
        const groups = await page.$$eval('.group', (all) => all.map((group) => ({
          title: group.querySelector('.group-title').textContent,
          devices: Array.from(group.querySelectorAll('label.device')).map((label) => ({
            name: label.querySelector('input').name,
            value: label.querySelector('input').value,
            checked: label.querySelector('input').checked,
            icon: label.querySelector('.device-icon').textContent,
            label: label.querySelector('strong').textContent,
            note: label.querySelector('small').textContent,
          })),
        })));
        const note = 'Compatible with this request';
        assert.deepEqual(groups, [
          { title: '\u25cf Camera', devices: [
            { name: 'videoId', value: QUOTES, checked: true, icon: SCRIPT_END, label: MARKUP, note },
            { name: 'videoId', value: 'cam-2', checked: false, icon: '\u25c9', label: 'Cam 2', note },
          ] },
          { title: '\u25c9 Microphone', devices: [
            { name: 'audioId', value: MARKUP, checked: true, icon: QUOTES, label: SCRIPT_END, note },
          ] },
        ]);
        assert.equal(await page.locator('b').count(), 0);
        assert.equal(await page.textContent('#deny'), 'Block');
        assert.equal(await page.textContent('#allow'), 'Use selected device');
        await close(page);
      });

      test('Escape twice denies once, and a failed answer lets the user answer again', async () => {
        const page = await open('device-chooser');
        await reveal(page);
        await page.keyboard.press('Escape');
        await page.keyboard.press('Escape');
        const deny = { action: 'respondToDeviceSelection', token: QUOTES, allow: false,
                       audioId: MARKUP, videoId: QUOTES };
        assert.deepEqual(await requests(page), [deny]);
        const disabled = () => page.$$eval('button, input', (all) => all.map((c) => c.disabled));
        assert.ok((await disabled()).every((d) => d));

        await page.evaluate(() => window.__fail(0, 404, 'Media device request has expired.'));
        assert.ok((await disabled()).every((d) => !d));
        await page.click('label.device:has(input[value="cam-2"])');
        await page.dblclick('#allow');
        assert.deepEqual(await requests(page), [deny, { ...deny, allow: true, videoId: 'cam-2' }]);
        // A success leaves the page disabled until the browser closes it.
        await page.evaluate(() => window.__answer(1, '{"ok":true}'));
        assert.ok((await disabled()).every((d) => d));
        await page.keyboard.press('Escape');
        assert.equal((await requests(page)).length, 2);
        await close(page);
      });

      test('a screen request shows its source beside the microphone; nothing checked sends ""',
           async () => {
        const page = await open('device-chooser-screen');
        assert.deepEqual(await page.$$eval('.group-title', (all) => all.map((t) => t.textContent)),
                         ['\u25c9 Mikrofon', '\u25a3 Yakalama kayna\u011f\u0131']);
        assert.equal(await page.textContent('#allow'), 'Se\u00e7ili cihaz\u0131 kullan');
        await page.evaluate(() => {
          for (const input of document.querySelectorAll('input[name="videoId"]')) input.checked = false;
        });
        await page.click('#allow');
        assert.deepEqual(await requests(page), [{ action: 'respondToDeviceSelection',
          token: 'media-2', allow: true, audioId: MARKUP, videoId: '' }]);
        await close(page);
      });
    });

    describe('credential save', () => {
      test('shows the origin and user name as text and answers with its token', async () => {
        const page = await open('credential-save');
        assert.equal(await page.evaluate(() => document.body.className), 'pending');
        assert.equal(await page.evaluate(() => document.body.dataset.token), SCRIPT_END);
        const lines = await page.$$eval('.copy p', (all) => all.map((p) => [p.title, p.textContent]));
        assert.deepEqual(lines, [[QUOTES, QUOTES], [MARKUP, MARKUP]]);
        assert.equal(await page.textContent('.copy strong'), 'Parola kaydedilsin mi?');
        assert.equal(await page.locator('b').count(), 0);
        await reveal(page);

        await page.dblclick('#save');
        const save = { action: 'saveCredentialOffer', token: SCRIPT_END };
        assert.deepEqual(await requests(page), [save]);
        assert.equal(await page.isDisabled('#save'), true);
        await page.evaluate(() => window.__fail(0, 500, 'Password vault could not be saved.'));
        assert.equal(await page.isDisabled('#save'), false);
        await page.click('#save');
        await page.evaluate(() => window.__answer(1, '{"ok":true}'));
        assert.equal(await page.isDisabled('#save'), true);
        await page.click('#dismiss');
        assert.deepEqual(await requests(page),
                         [save, save, { action: 'dismissCredentialOffer', token: SCRIPT_END }]);
        await close(page);
      });
    });

    describe('spoofed names', () => {
      test('the save offer shows a host by its end and a name in its stored order', async () => {
        const page = await open('credential-save-spoof');
        await page.setViewportSize({ width: 360, height: 150 });
        await reveal(page);
        const [origin, name] = await page.$$eval('.copy p', (all) => all.map((p) => ({
          title: p.title, text: p.textContent, isolated: p.firstElementChild?.tagName === 'BDI' &&
            p.childNodes.length === 1,
        })));
        assert.deepEqual(origin, { title: SPOOF_ORIGIN, text: SPOOF_ORIGIN, isolated: true });
        const shown = REVERSED_NAME.replace(BIDI_CONTROLS, '\ufffd');
        assert.deepEqual(name, { title: shown, text: shown, isolated: true });

        const host = await layoutOf(page, '.copy p.origin bdi');
        assertEndInSight(host);
        assertStoredOrder(host);
        assertStoredOrder(await layoutOf(page, '.copy p:not(.origin) bdi'));
        await close(page);
      });

      test('the device chooser shows the host by its end beside its sentence', async () => {
        const page = await open('device-chooser-spoof');
        await page.setViewportSize({ width: 360, height: 300 });
        await reveal(page);
        assert.equal(await page.textContent('p.origin'),
                     `${SPOOF_ORIGIN} wants to use compatible devices.`);
        const host = await layoutOf(page, 'p.origin bdi', 'p.origin .site');
        assertEndInSight(host);
        const sentence = await page.$eval('p.origin', (p) => {
          const box = p.getBoundingClientRect();
          const last = p.lastElementChild.getBoundingClientRect();
          return last.left >= box.left && last.right <= box.right + 0.5;
        });
        assert.ok(sentence, 'the sentence is in sight');
        const device = await layoutOf(page, 'label.device strong bdi');
        assert.equal(device.text, REVERSED_NAME.replace(BIDI_CONTROLS, '\ufffd'));
        assertStoredOrder(device);
        await close(page);
      });
    });

    describe('assistant', () => {
      test('opens with its animation and closes 150 ms after the click, once', async () => {
        const page = await open('ai');
        await page.evaluate(() => window.tavrinOpen());
        await page.clock.runFor(40);
        const classes = () => page.evaluate(() => document.body.className);
        assert.equal(await classes(), 'open');
        await page.clock.runFor(240);
        assert.equal(await classes(), '');

        await page.dblclick('#close');
        assert.equal(await classes(), 'closing');
        await page.clock.runFor(149);
        assert.deepEqual(await requests(page), []);
        await page.clock.runFor(1);
        assert.deepEqual(await requests(page), [{ action: 'hideToolbarPopover' }]);
        await page.clock.runFor(1000);
        assert.equal((await requests(page)).length, 1);
        await close(page);
      });

      test('commands: blanks send nothing, a chip fills and sends, answers are text', async () => {
        const page = await open('ai');
        await reveal(page);
        // The input has the focus 40 ms after the page's script ran.
        assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
        const result = () => page.textContent('#result');
        assert.equal(await result(), 'Ready.');
        assert.equal(await page.textContent('.mode'), 'Quick mode');

        await page.fill('#command', '   ');
        await page.press('#command', 'Enter');
        assert.deepEqual(await requests(page), []);

        await page.click('.chips button:nth-child(2)');
        assert.equal(await page.inputValue('#command'), 'Explain the selected text');
        assert.equal(await result(), 'Analyzing...');
        assert.equal(await page.isDisabled('#command'), true);
        // Nothing else starts while a command runs.
        await page.dblclick('button[type="submit"]');
        await page.click('.chips button:nth-child(1)');
        assert.deepEqual(await requests(page),
                         [{ action: 'runAiCommand', command: 'Explain the selected text' }]);
        const answer = `{"ok":true,"result":${JSON.stringify(MARKUP + SCRIPT_END)}}`;
        await page.evaluate((text) => window.__answer(0, text), answer);
        assert.equal(await result(), MARKUP + SCRIPT_END);
        assert.equal(await page.isDisabled('#command'), false);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'command');

        // Typed commands are trimmed; an answer without text, or not JSON, is
        // "completed".
        await page.fill('#command', '  what is this?  ');
        await page.press('#command', 'Enter');
        assert.deepEqual((await requests(page))[1], { action: 'runAiCommand', command: 'what is this?' });
        await page.evaluate(() => window.__answer(1, 'not json'));
        assert.equal(await result(), 'Completed.');
        await page.press('#command', 'Enter');
        await page.evaluate(() => window.__answer(2, '{"ok":true,"result":""}'));
        assert.equal(await result(), 'Completed.');

        // A failure shows its message, or its code when it has none, as text.
        await page.press('#command', 'Enter');
        await page.evaluate((message) => window.__fail(3, 408, message), QUOTES);
        assert.equal(await result(), `Could not complete: ${QUOTES}`);
        await page.press('#command', 'Enter');
        await page.evaluate(() => window.__fail(4, 500, ''));
        assert.equal(await result(), 'Could not complete: 500');
        assert.equal(await page.locator('b').count(), 0);
        assert.equal(await page.isDisabled('#command'), false);
        await close(page);
      });

      test('Turkish texts and the local model badge', async () => {
        const page = await open('ai-tr');
        assert.equal(await page.evaluate(() => document.body.className), 'dark pending');
        assert.equal(await page.textContent('.mode'), 'Yerel model');
        assert.equal(await page.getAttribute('#close', 'aria-label'), 'Kapat');
        assert.equal(await page.getAttribute('#command', 'placeholder'), 'Tavrin ne yaps\u0131n?');
        await page.click('.chips button:nth-child(4)');
        assert.deepEqual(await requests(page),
                         [{ action: 'runAiCommand', command: 'Bu bilgisayar\u0131 analiz et' }]);
        assert.equal(await page.textContent('#result'), 'Analiz ediliyor...');
        await page.evaluate(() => window.__fail(0, 429, 'Too many AI commands are running.'));
        assert.equal(await page.textContent('#result'),
                     'Tamamlanamad\u0131: Too many AI commands are running.');
        await close(page);
      });
    });
  });
}
