// Loads the shipped interface page from its file URL in headless Chromium,
// with a stand-in window.cefQuery installed before the page's scripts: it
// records every request and answers it (or holds it for the test to answer),
// while the test raises the browser's events as "tavrin-cef-event". Every
// page is checked at its end for script errors and for content security
// policy violations.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { pathToFileURL } from 'node:url';

import { STEP_TIMEOUT_MS } from './chromium.mjs';

const PAGE = process.env.INTERFACE_PAGE;
export const VIEWPORT = { width: 1200, height: 760 };
export const STATUS = '{"ok":true,"runtime":"cef"}';

// Installed before the page's own scripts. |setup.bridge| is "answers",
// "fails" (every query fails) or "none" (no cefQuery at all); the actions in
// |setup.held| wait for window.__answer; window.__answers, first
// |setup.answers|, gives other answers by action (a text, or [code, message]
// for a failure).
function installBridge(setup) {
  window.__requests = [];
  window.__held = [];
  window.__violations = [];
  window.__answers = setup.answers;
  document.addEventListener('securitypolicyviolation', (event) => {
    window.__violations.push(`${event.violatedDirective} ${event.blockedURI}`);
  });
  if (setup.bridge === 'none') return;
  const reply = (query, answer) => {
    if (Array.isArray(answer)) query.onFailure(answer[0], answer[1]);
    else query.onSuccess(answer);
  };
  window.cefQuery = (query) => {
    const request = JSON.parse(query.request);
    window.__requests.push(request);
    if (setup.held.includes(request.action)) {
      window.__held.push({ request, query });
    } else {
      const answer = setup.bridge === 'fails' ? [404, 'Unknown Tavrin native action.']
        : window.__answers[request.action] ?? setup.status;
      // The real bridge answers after the call has returned.
      Promise.resolve().then(() => reply(query, answer));
    }
    return window.__requests.length;
  };
  // Answers the oldest held query of |action|.
  window.__answer = (action, answer) => {
    const index = window.__held.findIndex((held) => held.request.action === action);
    const [held] = window.__held.splice(index, 1);
    reply(held.query, answer);
  };
}

// Opens the page in a context of its own; resolves once the page has marked
// the bridge's state.
export async function open(browser, options = {}) {
  assert.ok(PAGE, 'INTERFACE_PAGE names the shipped index.html');
  assert.ok(fs.existsSync(PAGE), `${PAGE} is missing`);
  const context = await browser.newContext({
    viewport: VIEWPORT, locale: options.locale ?? 'tr-TR', colorScheme: options.scheme ?? 'light',
  });
  context.setDefaultTimeout(STEP_TIMEOUT_MS);
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(`error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(`console: ${message.text()}`);
  });
  await page.addInitScript(installBridge, {
    bridge: options.bridge ?? 'answers', held: options.held ?? [],
    answers: options.answers ?? {}, status: STATUS,
  });
  const url = pathToFileURL(PAGE);
  // Encoded as the browser does, without plus signs for blanks.
  if (options.open !== undefined) {
    url.search = `?open=${encodeURIComponent(options.open).replaceAll('%2B', '+')}`;
  }
  await page.goto(url.href);
  if (!options.held?.includes('hello')) {
    await page.waitForFunction(() => document.documentElement.dataset.bridge);
  }
  // A page with a bridge has started when it asked for the assistant's state.
  if ((options.bridge ?? 'answers') === 'answers' && !options.held?.length) {
    await page.waitForFunction(() => window.__requests.some((r) => r.action === 'getLocalAiStatus'));
  }
  return page;
}

export async function finish(page) {
  assert.deepEqual(await page.evaluate(() => window.__violations), []);
  assert.deepEqual(page.problems, []);
  await page.context().close();
}

export const requests = (page) => page.evaluate(() => window.__requests);
export const requestCount = async (page) => (await requests(page)).length;

// Waits until |expected| requests followed the first |from| ones, then
// compares them.
export async function expectSent(page, from, expected) {
  await page.waitForFunction((count) => window.__requests.length >= count, from + expected.length);
  assert.deepEqual((await requests(page)).slice(from), expected);
}

// The requests of |action| sent after the first |from| ones.
export async function sentOf(page, action, from = 0) {
  return (await requests(page)).slice(from).filter((request) => request.action === action);
}

export function raise(page, detail) {
  return page.evaluate((event) => {
    window.dispatchEvent(new CustomEvent('tavrin-cef-event', { detail: event }));
  }, detail);
}

export function navigation(tabId, fields) {
  return {
    type: 'navigation', tabId, url: '', title: '',
    canGoBack: false, canGoForward: false, isLoading: false, ...fields,
  };
}

const tabTitles = (page) => page.$$eval('.tab', (tabs) => tabs.map((tab) => ({
  title: tab.querySelector('.tab-title').textContent,
  active: tab.getAttribute('aria-selected') === 'true',
  loading: tab.classList.contains('loading'),
})));

const box = (page, selector) => page.$eval(selector, (element) => {
  const rect = element.getBoundingClientRect();
  return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom };
});

// Opens the page with a first tab on |url| ("tab-1"), its load reported.
export async function openWithTab(browser, url, options = {}) {
  const page = await open(browser, { ...options, open: url });
  await page.waitForFunction(() => window.__requests.some((r) => r.action === 'createTab'));
  await raise(page, navigation('tab-1', { url, title: 'First', ...options.first }));
  return page;
}

export function interfacePageChecks(shared) {
  describe('interface page', () => {
    test('marks the bridge ready once hello is answered, else unavailable', async () => {
      const cases = [
        { bridge: 'answers', state: 'ready', warning: false },
        { bridge: 'fails', state: 'unavailable', warning: true },
        { bridge: 'none', state: 'unavailable', warning: true },
      ];
      for (const { bridge, state, warning } of cases) {
        const page = await open(shared.browser, { bridge });
        assert.equal(await page.getAttribute('html', 'data-bridge'), state, bridge);
        assert.equal(await page.isVisible('#bridgeMissing'), warning, bridge);
        if (bridge !== 'none') assert.deepEqual((await requests(page))[0], { action: 'hello' });
        await finish(page);
      }

      // Nothing else is asked before the hello's answer.
      const page = await open(shared.browser, { held: ['hello'] });
      await page.waitForFunction(() => window.__held.length === 1);
      assert.deepEqual(await requests(page), [{ action: 'hello' }]);
      assert.equal(await page.getAttribute('html', 'data-bridge'), null);
      await page.evaluate((status) => window.__answer('hello', status), STATUS);
      await page.waitForFunction(() => document.documentElement.dataset.bridge === 'ready');
      await expectSent(page, 1, [
        { action: 'setWindowTheme', theme: 'light', language: 'tr' },
        { action: 'setLayout', ...(await page.$eval('#content', (element) => {
          const rect = element.getBoundingClientRect();
          return {
            x: Math.round(rect.left), y: Math.round(rect.top),
            width: Math.round(rect.width), height: Math.round(rect.height),
          };
        })), visible: false },
        { action: 'getLocalAiStatus' },
      ]);
      await finish(page);
    });

    test('?open= opens its address in a first tab that the events then describe', async () => {
      const address = 'https://example.com/a b?q=1+2&r=ü#top';
      const page = await open(shared.browser, { open: address, held: ['createTab'] });
      await page.waitForFunction(() => window.__held.length === 1);
      const url = new URL(address).href;
      assert.deepEqual(await sentOf(page, 'createTab'),
                       [{ action: 'createTab', tabId: 'tab-1', url, active: true }]);
      // Untitled, the tab shows its address without the scheme.
      assert.deepEqual(await tabTitles(page),
                       [{ title: url.slice('https://'.length), active: true, loading: true }]);
      // The field shows escaped UTF-8 as its characters.
      assert.equal(await page.inputValue('#address'), 'https://example.com/a%20b?q=1+2&r=ü#top');
      await page.evaluate((status) => window.__answer('createTab', status), STATUS);

      // The page's tab is shown in the content rectangle.
      const layouts = await sentOf(page, 'setLayout');
      assert.equal(layouts.at(-1).visible, true);

      await raise(page, navigation('tab-1', { url: 'https://example.com/moved', isLoading: true }));
      assert.equal(await page.inputValue('#address'), 'https://example.com/moved');
      assert.equal(await page.getAttribute('#reload', 'aria-label'), 'Durdur');
      await raise(page, navigation('tab-1', {
        url: 'https://example.com/moved', title: 'Örnek <b>"sayfa"</b>', canGoBack: true,
      }));
      assert.deepEqual(await tabTitles(page),
                       [{ title: 'Örnek <b>"sayfa"</b>', active: true, loading: false }]);
      assert.equal(await page.locator('.tab b').count(), 0);
      assert.equal(await page.getAttribute('#reload', 'aria-label'), 'Yeniden yükle');
      assert.equal(await page.isDisabled('#back'), false);
      assert.equal(await page.isDisabled('#forward'), true);

      // News of a tab the page does not know changes nothing.
      await raise(page, navigation('tab-9', { url: 'https://other.example/', title: 'Other' }));
      assert.equal((await tabTitles(page)).length, 1);

      // A crashed page is replaced by the interface's note until it reloads.
      await raise(page, { type: 'tab-crashed', tabId: 'tab-1', status: 2, errorCode: 1 });
      assert.equal(await page.isVisible('#crashedPage'), true);
      assert.equal((await sentOf(page, 'setLayout')).at(-1).visible, false);
      const before = await requestCount(page);
      await page.click('#reloadCrashed');
      await expectSent(page, before, [{ action: 'reload', tabId: 'tab-1' }]);
      await raise(page, navigation('tab-1', { url: 'https://example.com/moved', isLoading: true }));
      assert.equal(await page.isVisible('#crashedPage'), false);
      assert.equal((await sentOf(page, 'setLayout')).at(-1).visible, true);
      await finish(page);
    });

    test('the address field shows escaped UTF-8 as its characters, and Enter opens the same URL',
      async () => {
        const cases = [
          ['https://ara.example/ara?q=%C5%9Fehir%20%C4%B0zmir&y=%2F#%C3%BC',
           'https://ara.example/ara?q=şehir%20İzmir&y=%2F#ü'],
          // Invisible and direction-changing marks, and bytes that are no
          // UTF-8, stay escaped.
          ['https://ara.example/%E2%80%AEfdp.exe', 'https://ara.example/%E2%80%AEfdp.exe'],
          ['https://ara.example/a%C2%A0b', 'https://ara.example/a%C2%A0b'],
          ['https://ara.example/%FC%C5', 'https://ara.example/%FC%C5'],
          ['file:///C:/Belgeler/%C3%A7izim.pdf', 'file:///C:/Belgeler/çizim.pdf'],
        ];
        const page = await openWithTab(shared.browser, 'https://first.example/');
        for (const [url, shown] of cases) {
          await raise(page, navigation('tab-1', { url, title: 'Sayfa' }));
          assert.equal(await page.inputValue('#address'), shown, url);
          const from = await requestCount(page);
          await page.focus('#address');
          await page.press('#address', 'Enter');
          await page.waitForFunction((n) => window.__requests.slice(n).some(
            (r) => r.action === 'navigate'), from);
          assert.deepEqual((await sentOf(page, 'navigate', from)).map((r) => r.url), [url]);
        }
        await finish(page);
      });

    test('the address field shows a long host by its end, also after it had the focus',
         async () => {
      const host = `accounts.example-bank.com.${'a'.repeat(150)}.attacker.test`;
      const address = `https://${host}:8443/login`;
      const page = await openWithTab(shared.browser, address);
      assert.equal(await page.inputValue('#address'), address);
      // Where the host's end is drawn in the field, measured apart from it.
      const hostEnd = () => page.$eval('#address', (input, end) => {
        const style = getComputedStyle(input);
        const probe = document.createElement('span');
        probe.style.font = style.font;
        probe.style.whiteSpace = 'pre';
        probe.style.position = 'absolute';
        probe.textContent = input.value.slice(0, end);
        document.body.append(probe);
        const width = probe.getBoundingClientRect().width;
        probe.remove();
        const room = input.clientWidth - parseFloat(style.paddingLeft) -
          parseFloat(style.paddingRight);
        return { x: width - input.scrollLeft, room, scrolled: input.scrollLeft };
      }, `https://${host}:8443`.length);
      const inSight = (end) => end.scrolled > 0 && end.x >= 0 && end.x <= end.room + 1;
      let end = await hostEnd();
      assert.ok(inSight(end), JSON.stringify(end));

      const nextFrame = () => page.evaluate(() => new Promise((resolve) => {
        requestAnimationFrame(resolve);
      }));
      await page.click('#address');
      await page.locator('#address').blur();
      await nextFrame();
      end = await hostEnd();
      assert.ok(inSight(end), JSON.stringify(end));

      // The field narrows with the window; the resize is handled before the
      // next frame.
      await page.setViewportSize({ width: 900, height: 760 });
      await nextFrame();
      end = await hostEnd();
      assert.ok(inSight(end), JSON.stringify(end));

      // A short host shows the address from its start.
      await raise(page, navigation('tab-1', { url: `https://bank.example/${'p'.repeat(400)}` }));
      assert.equal(await page.$eval('#address', (input) => input.scrollLeft), 0);
      await finish(page);
    });

    test('the address field shows no selection once the window lets the keyboard go',
         async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/path');
      await page.click('#address');
      const selection = () => page.$eval('#address', (input) => [
        document.activeElement === input, input.selectionStart, input.selectionEnd]);
      assert.deepEqual(await selection(), [true, 0, 'https://first.example/path'.length]);
      // The page's window loses the system's focus (the keyboard went to a
      // tab's page): the field gets the blur of that, and stays the focused
      // element, whose selection the engine would go on drawing, greyed.
      await page.$eval('#address', (input) => input.dispatchEvent(new FocusEvent('blur')));
      const [focused, start, end] = await selection();
      assert.equal(focused, true);
      assert.equal(start, end);
      // With the focus back, the whole address is selected again.
      await page.$eval('#address', (input) => input.dispatchEvent(new FocusEvent('focus')));
      assert.deepEqual(await selection(), [true, 0, 'https://first.example/path'.length]);
      await finish(page);
    });

    test('new tab, Enter, activating and closing send the tab actions', async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/');
      let from = await requestCount(page);
      await page.click('#newTab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'address');
      assert.equal(await page.isVisible('#newTabPage'), true);
      // A new tab has no page yet: only the content stops showing one.
      assert.deepEqual((await requests(page)).slice(from).map((r) => [r.action, r.visible]),
                       [['setLayout', false]]);

      from = await requestCount(page);
      await page.fill('#address', 'second.example/path');
      await page.press('#address', 'Enter');
      await page.waitForFunction(() => window.__requests.some((r) => r.action === 'activateTab'));
      assert.deepEqual((await requests(page)).slice(from).filter((r) => r.action !== 'setLayout'
        && r.action !== 'showToolbarPopover' && r.action !== 'hideToolbarPopover'), [
        { action: 'createTab', tabId: 'tab-2', url: 'https://second.example/path', active: true },
        { action: 'activateTab', tabId: 'tab-2' },
      ]);
      await raise(page, navigation('tab-2', { url: 'https://second.example/path', title: 'Second' }));
      assert.deepEqual((await tabTitles(page)).map((tab) => [tab.title, tab.active]),
                       [['First', false], ['Second', true]]);

      // Enter in a tab that has a page navigates that tab.
      from = await requestCount(page);
      await page.fill('#address', 'https://third.example/');
      await page.press('#address', 'Enter');
      await page.waitForFunction((n) => window.__requests.slice(n).some(
        (r) => r.action === 'activateTab'), from);
      assert.deepEqual(await sentOf(page, 'navigate', from), [
        { action: 'navigate', tabId: 'tab-2', url: 'https://third.example/', active: true },
      ]);

      from = await requestCount(page);
      await page.click('.tab >> nth=0');
      await expectSent(page, from, [{ action: 'activateTab', tabId: 'tab-1' }]);
      assert.equal(await page.inputValue('#address'), 'https://first.example/');

      // Closing the active tab activates its neighbour; the last tab closed
      // leaves a new tab behind.
      from = await requestCount(page);
      await page.click('.tab >> nth=0 >> .tab-close');
      await expectSent(page, from, [
        { action: 'closeTab', tabId: 'tab-1' },
        { action: 'activateTab', tabId: 'tab-2' },
      ]);
      from = await requestCount(page);
      await page.click('.tab-close');
      await expectSent(page, from, [
        { action: 'closeTab', tabId: 'tab-2' },
        { action: 'setLayout', ...(await sentOf(page, 'setLayout')).at(-1), visible: false },
      ]);
      assert.deepEqual(await tabTitles(page), [{ title: 'Yeni sekme', active: true, loading: false }]);

      await finish(page);

      // A refused address leaves the new tab without a page, and says so.
      const refusing = await open(shared.browser, {
        answers: { createTab: '{"ok":false,"runtime":"cef"}' },
      });
      await refusing.fill('#address', 'file:///Z:/missing.pdf');
      await refusing.press('#address', 'Enter');
      await refusing.waitForSelector('#notice:not([hidden])');
      assert.equal(await refusing.textContent('#notice'), 'Bu adres açılamadı.');
      assert.deepEqual(await tabTitles(refusing),
                       [{ title: 'Yeni sekme', active: true, loading: false }]);
      assert.equal((await sentOf(refusing, 'setLayout')).at(-1).visible, false);
      assert.equal(await refusing.isVisible('#newTabPage'), true);
      await finish(refusing);
    });

    test("a tab's menu mutes its page, and a muted tab's sound button unmutes it", async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/');
      let from = await requestCount(page);
      await page.click('.tab', { button: 'right' });
      assert.equal(await page.textContent('.tab-menu [role=menuitem]'), 'Sekmenin sesini kapat');
      // The page's view covers everything below the toolbar.
      const toolbar = await box(page, '.toolbar');
      assert.ok((await box(page, '.tab-menu')).bottom <= toolbar.bottom);
      await page.click('.tab-menu [role=menuitem]');
      await expectSent(page, from, [{ action: 'setTabMuted', tabId: 'tab-1', muted: true }]);
      await page.waitForSelector('.tab.muted .tab-sound');
      assert.equal(await page.isVisible('.tab-menu'), false);
      assert.equal(await page.getAttribute('.tab-sound', 'aria-label'), 'Sekmenin sesini aç');

      // Other tabs' news leaves an open menu alone; the menu offers the unmute.
      await page.click('.tab', { button: 'right' });
      await raise(page, navigation('tab-1', { url: 'https://first.example/', title: 'Again' }));
      assert.equal(await page.textContent('.tab-menu [role=menuitem]'), 'Sekmenin sesini aç');
      await page.keyboard.press('Escape');
      assert.equal(await page.isVisible('.tab-menu'), false);

      from = await requestCount(page);
      await page.click('.tab-sound');
      await expectSent(page, from, [{ action: 'setTabMuted', tabId: 'tab-1', muted: false }]);
      await page.waitForSelector('.tab:not(.muted)');
      assert.equal(await page.$('.tab-sound'), null);

      // A new tab has no page to mute, and opens no menu.
      await page.click('#newTab');
      await page.click('.tab >> nth=1', { button: 'right' });
      assert.equal(await page.isVisible('.tab-menu'), false);
      await finish(page);

      // A refused mute leaves the tab as it was.
      const refusing = await openWithTab(shared.browser, 'https://first.example/', {
        answers: { setTabMuted: '{"ok":false,"runtime":"cef"}' },
      });
      from = await requestCount(refusing);
      await refusing.click('.tab', { button: 'right' });
      await refusing.click('.tab-menu [role=menuitem]');
      await expectSent(refusing, from, [{ action: 'setTabMuted', tabId: 'tab-1', muted: true }]);
      assert.equal(await refusing.$('.tab.muted'), null);
      await finish(refusing);
    });

    test('links, popups and hand-overs open new tabs; downloads are counted', async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/');
      const cases = [
        [{ type: 'open-url', url: 'https://link.example/', disposition: 'new-tab' }, false],
        [{ type: 'popup', url: 'https://popup.example/' }, true],
        [{ type: 'external-open', url: 'file:///Z:/belge.pdf' }, true],
      ];
      let tabId = 1;
      for (const [event, activates] of cases) {
        const before = await tabTitles(page);
        const from = await requestCount(page);
        await raise(page, event);
        tabId += 1;
        await page.waitForFunction((n) => window.__requests.slice(n).some(
          (r) => r.action === 'createTab'), from);
        assert.deepEqual(await sentOf(page, 'createTab', from), [
          { action: 'createTab', tabId: `tab-${tabId}`, url: event.url, active: activates },
        ], event.type);
        const after = await tabTitles(page);
        assert.equal(after.length, before.length + 1, event.type);
        // The new tab lies right after the tab that was active.
        const opener = before.findIndex((tab) => tab.active);
        assert.equal(after[opener + 1].title, event.url.replace(/^https?:\/\//, ''), event.type);
        assert.equal(after[opener + 1].active, activates, event.type);
      }

      const badge = async () => (await page.isVisible('#downloadCount'))
        ? page.textContent('#downloadCount') : '';
      for (const [id, state, shown] of [['1', 'started', '1'], ['2', 'progressing', '2'],
                                        ['1', 'progressing', '2'], ['1', 'completed', '1'],
                                        ['2', 'interrupted', ''], ['3', 'cancelled', '']]) {
        await raise(page, { type: 'download', item: { id, state, fileName: 'a.pdf' } });
        assert.equal(await badge(), shown, `${id} ${state}`);
      }
      await finish(page);
    });

    test('typed text becomes an http, https or file address, or nothing', async () => {
      const cases = [
        ['example.com', 'https://example.com/'],
        ['  Example.COM/Yol?a=1  ', 'https://example.com/Yol?a=1'],
        ['localhost:8080/x', 'http://localhost:8080/x'],
        ['127.0.0.1', 'http://127.0.0.1/'],
        ['HTTP://Example.com', 'http://example.com/'],
        ['https://example.com/ä', 'https://example.com/%C3%A4'],
        ['file:///Z:/tmp/a.pdf', 'file:///Z:/tmp/a.pdf'],
        ['C:\\Users\\Ali\\Belge #1.html', 'file:///C:/Users/Ali/Belge%20%231.html'],
        ['tavrin nedir', null],
        ['tavrin', null],
        ['javascript:alert(1)', null],
        ['about:blank', null],
        ['data:text/html,hi', null],
        ['http://', null],
      ];
      const page = await openWithTab(shared.browser, 'https://first.example/');
      for (const [typed, url] of cases) {
        const from = await requestCount(page);
        await page.fill('#address', typed);
        await page.press('#address', 'Enter');
        if (url) {
          await page.waitForFunction((n) => window.__requests.slice(n).some(
            (r) => r.action === 'activateTab'), from);
          assert.deepEqual(await sentOf(page, 'navigate', from),
                           [{ action: 'navigate', tabId: 'tab-1', url, active: true }], typed);
        } else {
          assert.equal(await page.textContent('#notice'), 'Bu bir web adresi değil. Örneğin: ornek.com',
                       typed);
          assert.deepEqual(await sentOf(page, 'navigate', from), [], typed);
        }
      }
      await finish(page);
    });

    test('back, forward, reload and stop act on the active tab', async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/',
                                     { first: { canGoBack: true, canGoForward: true, isLoading: true } });
      const from = await requestCount(page);
      await page.click('#back');
      await page.click('#forward');
      await page.click('#reload');
      await raise(page, navigation('tab-1', { url: 'https://first.example/', canGoBack: true }));
      assert.equal(await page.isDisabled('#forward'), true);
      await page.click('#reload');
      await page.keyboard.press('F5');
      await expectSent(page, from, [
        { action: 'goBack', tabId: 'tab-1' },
        { action: 'goForward', tabId: 'tab-1' },
        { action: 'stop', tabId: 'tab-1' },
        { action: 'reload', tabId: 'tab-1' },
        { action: 'reload', tabId: 'tab-1' },
      ]);
      await finish(page);
    });

    test('the toolbar buttons open their popovers below themselves and close them', async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/');
      for (const [button, kind] of [['#downloads', 'downloads'], ['#siteInfo', 'site-info'],
                                    ['#assistant', 'ai']]) {
        let from = await requestCount(page);
        await page.click(button);
        const [shown] = await sentOf(page, 'showToolbarPopover', from);
        const anchor = await box(page, button);
        assert.equal(shown.kind, kind);
        assert.equal(shown.aiAdvanced ?? false, false);
        assert.equal(shown.language, 'tr');
        assert.equal(shown.dark, false);
        // Within the window and the native side's bounds, just below the
        // button and across its middle.
        assert.ok(shown.width >= 160 && shown.width <= 480, `${kind} width ${shown.width}`);
        assert.ok(shown.height >= 72 && shown.height <= 520, `${kind} height ${shown.height}`);
        assert.ok(shown.x >= 0 && shown.x + shown.width <= VIEWPORT.width, `${kind} x ${shown.x}`);
        assert.ok(shown.y + shown.height <= VIEWPORT.height, `${kind} y ${shown.y}`);
        assert.ok(shown.y >= anchor.bottom && shown.y <= anchor.bottom + 12, `${kind} y ${shown.y}`);
        const middle = (anchor.left + anchor.right) / 2;
        assert.ok(shown.x <= middle && middle <= shown.x + shown.width, `${kind} x ${shown.x}`);
        assert.equal(await page.getAttribute(button, 'aria-expanded'), 'true');

        // A second click closes it; after the browser closed it, a click
        // opens it again.
        from = await requestCount(page);
        await page.click(button);
        await expectSent(page, from, [{ action: 'hideToolbarPopover', notify: false }]);
        await page.click(button);
        await raise(page, { type: 'toolbar-popover-closed', kind });
        assert.equal(await page.getAttribute(button, 'aria-expanded'), 'false');
        from = await requestCount(page);
        await page.click(button);
        assert.equal((await sentOf(page, 'showToolbarPopover', from)).length, 1, kind);
        await raise(page, { type: 'toolbar-popover-closed', kind });
      }

      // The assistant's badge follows the local model's state.
      for (const [state, advanced] of [['ready', true], ['downloading', false]]) {
        await raise(page, { type: 'local-ai-status', status: { state } });
        const from = await requestCount(page);
        await page.click('#assistant');
        assert.equal((await sentOf(page, 'showToolbarPopover', from))[0].aiAdvanced, advanced, state);
        await raise(page, { type: 'toolbar-popover-closed', kind: 'ai' });
      }

      // A popover the browser closes as the pointer goes down on its button
      // stays closed.
      await page.click('#downloads');
      const from = await requestCount(page);
      await page.hover('#downloads');
      await page.mouse.down();
      await raise(page, { type: 'toolbar-popover-closed', kind: 'downloads' });
      await page.mouse.up();
      assert.deepEqual(await requests(page).then((all) => all.slice(from)), []);

      // A credential offer opens the save popover with its token.
      await raise(page, { type: 'credential-offer', token: 'credential-3', origin: 'https://a.example', username: 'ali' });
      const [offer] = await sentOf(page, 'showToolbarPopover', from);
      assert.equal(offer.kind, 'credential-save');
      assert.equal(offer.token, 'credential-3');
      assert.ok(offer.x >= 0 && offer.x + offer.width <= VIEWPORT.width);
      await finish(page);
    });

    test('typing offers address suggestions that the keys and the popover choose', async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/');
      await raise(page, navigation('tab-1', { url: 'https://news.example/today', title: 'Haberler' }));
      // An address on its way is reported with the title of the page before
      // it; this one turned out to be a download, and the tab went back to
      // its page. Only pages that have loaded are remembered.
      await raise(page, navigation('tab-1', {
        url: 'https://news.example/arsiv.zip', title: 'Haberler', isLoading: true }));
      // Nor is an address that failed to load, shown by the browser's error page.
      await raise(page, navigation('tab-1', {
        url: 'https://news.example/gone', title: 'Tavrin yükleme hatası' }));
      await raise(page, navigation('tab-1', { url: 'https://first.example/', title: 'First' }));
      let from = await requestCount(page);
      await page.click('#address');
      await page.keyboard.type('news');
      const shown = (await sentOf(page, 'showToolbarPopover', from)).at(-1);
      const field = await box(page, '#addressBox');
      assert.equal(shown.kind, 'address-suggestions');
      assert.deepEqual(shown.suggestions.map((s) => [s.title, s.url, s.kind]), [
        ['Haberler', 'https://news.example/today', 'Geçmiş'],
      ]);
      assert.equal(shown.x, Math.round(field.left));
      assert.equal(shown.width, Math.round(field.right - field.left));
      assert.ok(shown.y >= field.bottom && shown.height >= 52, JSON.stringify(shown));

      await page.keyboard.type('.example');
      const typed = (await sentOf(page, 'showToolbarPopover', from)).at(-1);
      assert.deepEqual(typed.suggestions.map((s) => s.url),
                       ['https://news.example/', 'https://news.example/today']);
      from = await requestCount(page);
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowUp');
      assert.deepEqual((await sentOf(page, 'setToolbarSuggestionActive', from)).map((r) => r.index),
                       [0, 1, 1, 0]);
      // Enter opens the highlighted suggestion.
      await page.keyboard.press('Enter');
      await page.waitForFunction((n) => window.__requests.slice(n).some(
        (r) => r.action === 'activateTab'), from);
      assert.deepEqual(await sentOf(page, 'navigate', from), [
        { action: 'navigate', tabId: 'tab-1', url: 'https://news.example/', active: true },
      ]);
      assert.equal((await sentOf(page, 'hideToolbarPopover', from)).length, 1);
      await raise(page, navigation('tab-1', { url: 'https://news.example/', title: 'Ana sayfa' }));

      // A row chosen in the popover opens its address.
      await page.fill('#address', 'news');
      from = await requestCount(page);
      await raise(page, { type: 'address-suggestion-selected', index: 0 });
      await page.waitForFunction((n) => window.__requests.slice(n).some(
        (r) => r.action === 'navigate'), from);
      assert.equal((await sentOf(page, 'navigate', from))[0].url, 'https://news.example/');
      // Escape gives the field back its address and closes the suggestions.
      await page.fill('#address', 'new');
      from = await requestCount(page);
      await page.keyboard.press('Escape');
      await expectSent(page, from, [{ action: 'hideToolbarPopover', notify: false }]);
      assert.equal(await page.inputValue('#address'), 'https://news.example/');
      await finish(page);
    });

    test("an open tab's suggestion switches to that tab instead of opening it again", async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/');
      await page.click('#newTab');
      for (const choose of ['popover', 'Enter']) {
        const from = await requestCount(page);
        await page.fill('#address', '');
        await page.keyboard.type('first.ex');
        await page.waitForFunction((n) => window.__requests.slice(n).some(
          (r) => r.action === 'showToolbarPopover'), from);
        const shown = (await sentOf(page, 'showToolbarPopover', from)).at(-1);
        const index = shown.suggestions.findIndex((s) => s.kind === 'Açık sekme');
        assert.ok(index >= 0, JSON.stringify(shown.suggestions));
        assert.deepEqual(Object.keys(shown.suggestions[index]).sort(), ['icon', 'kind', 'title', 'url']);
        if (choose === 'popover') {
          await raise(page, { type: 'address-suggestion-selected', index });
        } else {
          for (let i = 0; i <= index; ++i) await page.keyboard.press('ArrowDown');
          await page.keyboard.press('Enter');
        }
        await page.waitForFunction((n) => window.__requests.slice(n).some(
          (r) => r.action === 'activateTab'), from);
        const sent = (await requests(page)).slice(from);
        assert.deepEqual(sent.filter((r) => r.action === 'activateTab'),
                         [{ action: 'activateTab', tabId: 'tab-1' }], choose);
        assert.deepEqual(sent.filter((r) => r.action === 'navigate' || r.action === 'createTab'), [],
                         choose);
        assert.deepEqual((await tabTitles(page)).map((tab) => [tab.title, tab.active]).at(0),
                         ['First', true], choose);
        await page.click('.tab:nth-child(2)');
      }
      await finish(page);
    });

    test('window buttons send their actions from a title area that drags the window', async () => {
      const page = await open(shared.browser);
      const from = await requestCount(page);
      await page.click('#minimizeWindow');
      await page.click('#maximizeWindow');
      await page.click('#closeWindow');
      await expectSent(page, from, [
        { action: 'minimizeWindow' }, { action: 'toggleMaximizeWindow' }, { action: 'closeWindow' },
      ]);
      // The title bar's controls cut holes into its draggable area; nothing
      // outside the title bar drags.
      const region = (selector) => page.$eval(selector, (element) => {
        const style = getComputedStyle(element);
        return style.getPropertyValue('app-region') || style.getPropertyValue('-webkit-app-region');
      });
      const dragsFromAbove = (selector) => page.$eval(selector, (element) => {
        for (let node = element; node; node = node.parentElement) {
          if (getComputedStyle(node).getPropertyValue('app-region') === 'drag') return true;
        }
        return false;
      });
      assert.equal(await region('.titlebar'), 'drag');
      for (const selector of ['.tab', '.tab-close', '#newTab', '#minimizeWindow',
                              '#maximizeWindow', '#closeWindow']) {
        assert.equal(await region(selector), 'no-drag', selector);
      }
      for (const selector of ['#address', '#back', '#downloads', '#content']) {
        assert.equal(await dragsFromAbove(selector), false, selector);
      }
      // The free part of the title bar, beside the window buttons, is there
      // to be dragged, however many tabs are open.
      for (let i = 0; i < 24; i += 1) {
        await raise(page, { type: 'navigation-command', command: 'new-tab' });
      }
      assert.equal((await tabTitles(page)).length, 25);
      const free = await box(page, '.drag-space');
      assert.ok(free.right - free.left >= 40, JSON.stringify(free));
      assert.equal(await page.evaluate(({ left, right, top, bottom }) => document.elementFromPoint(
        (left + right) / 2, (top + bottom) / 2).className, free), 'drag-space');
      await finish(page);
    });

    test('texts follow the browser language and the theme its colour scheme', async () => {
      for (const [locale, language, newTab, placeholder] of [
        ['en-US', 'en', 'New tab', 'Type a web address'],
        ['tr-TR', 'tr', 'Yeni sekme', 'Bir web adresi yazın'],
        ['de-DE', 'tr', 'Yeni sekme', 'Bir web adresi yazın'],
      ]) {
        const page = await open(shared.browser, { locale, scheme: 'dark' });
        assert.equal(await page.getAttribute('html', 'lang'), language, locale);
        assert.equal(await page.getAttribute('#newTab', 'aria-label'), newTab, locale);
        assert.equal(await page.textContent('#newTabPage h1'), newTab, locale);
        assert.equal(await page.getAttribute('#address', 'placeholder'), placeholder, locale);
        assert.deepEqual(await sentOf(page, 'setWindowTheme'),
                         [{ action: 'setWindowTheme', theme: 'dark', language }], locale);
        await finish(page);
      }

      const page = await open(shared.browser, { scheme: 'dark' });
      const background = () => page.$eval('body', (body) => getComputedStyle(body).backgroundColor);
      assert.equal(await page.getAttribute('html', 'data-theme'), 'dark');
      const dark = await background();
      const from = await requestCount(page);
      await page.emulateMedia({ colorScheme: 'light' });
      await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
      assert.notEqual(await background(), dark);
      await expectSent(page, from, [{ action: 'setWindowTheme', theme: 'light', language: 'tr' }]);
      await page.click('#assistant');
      assert.equal((await sentOf(page, 'showToolbarPopover', from))[0].dark, false);
      await finish(page);
    });

    test('keyboard commands from the tabs act on the tab strip', async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/');
      const active = async () => (await tabTitles(page)).findIndex((tab) => tab.active);
      await raise(page, { type: 'navigation-command', command: 'new-tab' });
      await raise(page, { type: 'navigation-command', command: 'new-tab' });
      assert.equal((await tabTitles(page)).length, 3);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'address');
      for (const [command, index] of [['activate-tab-1', 0], ['previous-tab', 2], ['next-tab', 0],
                                      ['activate-tab-9', 2], ['activate-tab-2', 1],
                                      ['activate-tab-7', 1], ['next-tab', 2]]) {
        await raise(page, { type: 'navigation-command', command });
        assert.equal(await active(), index, command);
      }
      await raise(page, { type: 'navigation-command', command: 'activate-tab-1' });
      let from = await requestCount(page);
      await raise(page, { type: 'navigation-command', command: 'close-tab' });
      // Its neighbour is a new tab, which shows no page.
      await expectSent(page, from, [
        { action: 'closeTab', tabId: 'tab-1' },
        { action: 'setLayout', ...(await sentOf(page, 'setLayout')).at(-1), visible: false },
      ]);
      assert.equal((await tabTitles(page)).length, 2);

      from = await requestCount(page);
      await raise(page, { type: 'navigation-command', command: 'reopen-tab' });
      await page.waitForFunction((n) => window.__requests.length > n, from);
      assert.deepEqual(await sentOf(page, 'createTab', from), [
        { action: 'createTab', tabId: 'tab-2', url: 'https://first.example/', active: true },
      ]);
      // The same keys pressed in the interface page itself.
      await page.keyboard.press('Control+T');
      assert.equal((await tabTitles(page)).length, 4);
      await page.keyboard.press('Control+W');
      assert.equal((await tabTitles(page)).length, 3);
      await page.keyboard.press('Control+1');
      assert.equal(await active(), 0);

      // Home turns the active tab back into a new tab in its place.
      await page.keyboard.press('Control+2');
      from = await requestCount(page);
      await raise(page, { type: 'navigation-command', command: 'home' });
      await expectSent(page, from, [
        { action: 'closeTab', tabId: 'tab-2' },
        { action: 'setLayout', ...(await sentOf(page, 'setLayout')).at(-1), visible: false },
      ]);
      assert.deepEqual((await tabTitles(page)).map((tab) => [tab.title, tab.active]),
                       [['Yeni sekme', false], ['Yeni sekme', true], ['Yeni sekme', false]]);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'address');
      await finish(page);
    });

    test('tabs keep their full width while the strip has room; squeezed, only the active one ' +
      'shows its close button', async () => {
      const page = await openWithTab(shared.browser, 'https://first.example/');
      await raise(page, { type: 'navigation-command', command: 'new-tab' });
      const tabs = () => page.$$eval('.tab', (all) => all.map((tab) => ({
        width: Math.round(tab.getBoundingClientRect().width),
        close: getComputedStyle(tab.querySelector('.tab-close')).display !== 'none',
        title: getComputedStyle(tab.querySelector('.tab-title')).visibility === 'visible',
      })));
      const full = { width: 220, close: true, title: true };
      assert.deepEqual(await tabs(), [full, full]);
      for (let round = 0; round < 10; ++round) {
        await raise(page, { type: 'navigation-command', command: 'new-tab' });
      }
      const squeezed = await tabs();
      assert.equal(squeezed.length, 12);
      assert.ok(squeezed.every((tab) => tab.width < 110), JSON.stringify(squeezed));
      assert.deepEqual(squeezed.map((tab) => tab.close),
                       [...Array(11).fill(false), true]);
      // The active tab's close button leaves no room for its title.
      assert.deepEqual(squeezed.map((tab) => tab.title), [...Array(11).fill(true), false]);

      // At the strip's least widths the active tab still shows all of its
      // close button.
      for (let round = 0; round < 20; ++round) {
        await raise(page, { type: 'navigation-command', command: 'new-tab' });
      }
      const closeInside = () => page.$eval('.tab.active', (tab) => {
        const outer = tab.getBoundingClientRect();
        const close = tab.querySelector('.tab-close').getBoundingClientRect();
        return close.width > 0 && close.left >= outer.left && close.right <= outer.right;
      });
      assert.equal(await closeInside(), true);
      await finish(page);
    });

    test('a strip too full for its tabs scrolls, and the active tab is always in view',
      async () => {
        const page = await openWithTab(shared.browser, 'https://first.example/');
        for (let round = 0; round < 30; ++round) {
          await raise(page, { type: 'navigation-command', command: 'new-tab' });
        }
        // Whether the active tab lies wholly inside the strip's box.
        const activeShown = () => page.evaluate(() => {
          const strip = document.getElementById('tabStrip').getBoundingClientRect();
          const tab = document.querySelector('.tab.active').getBoundingClientRect();
          return tab.left >= strip.left - 0.5 && tab.right <= strip.right + 0.5;
        });
        const scroll = () => page.$eval('#tabStrip', (strip) => strip.scrollLeft);
        assert.equal((await tabTitles(page)).length, 31);
        assert.ok(await scroll() > 0);
        assert.equal(await activeShown(), true, 'the last tab, opened last');
        await raise(page, { type: 'navigation-command', command: 'activate-tab-1' });
        assert.equal(await scroll(), 0);
        assert.equal(await activeShown(), true, 'the first tab');
        // The wheel over the strip scrolls it sideways.
        const strip = await box(page, '#tabStrip');
        await page.mouse.move((strip.left + strip.right) / 2, (strip.top + strip.bottom) / 2);
        await page.mouse.wheel(0, 300);
        await page.waitForFunction(() => document.getElementById('tabStrip').scrollLeft > 0);
        await finish(page);
      });

    test('an assistant command is answered from the local model about the active page',
         async () => {
      const ready = '{"ok":true,"status":"ok","text":"Kısa özet."}';
      const page = { title: 'Sayfa', url: 'https://first.example/', text: 'Gövde metni' };
      const cases = [
        { name: 'answered', context: JSON.stringify(page), model: ready, result: 'Kısa özet.' },
        { name: 'no page context', context: [409, 'No active web page is available.'],
          model: ready, result: 'Kısa özet.' },
        { name: 'model busy', context: JSON.stringify(page),
          model: '{"ok":false,"status":"not-ready-or-busy"}',
          result: 'Yerel model şu anda hazır değil ya da meşgul.' },
        { name: 'model failed', context: JSON.stringify(page),
          model: '{"ok":false,"status":"generation-http-500"}',
          result: 'Yerel model yanıt veremedi: generation-http-500' },
        { name: 'no service', context: JSON.stringify(page),
          model: [503, 'Local AI service is unavailable.'],
          result: 'Yerel model yanıt veremedi: Yerel model hizmeti kullanılamıyor.' },
      ];
      const tab = await openWithTab(shared.browser, 'https://first.example/');
      for (const { name, context, model, result } of cases) {
        await tab.evaluate((answers) => Object.assign(window.__answers, answers),
                           { getPageContext: context, runLocalAi: model });
        const from = await requestCount(tab);
        await raise(tab, { type: 'ai-command', token: name, command: 'Bu sayfayı özetle' });
        await tab.waitForFunction((n) => window.__requests.slice(n).some(
          (r) => r.action === 'deliverAiResult'), from);
        const sent = (await requests(tab)).slice(from);
        assert.deepEqual(sent.map((r) => r.action),
                         ['getPageContext', 'runLocalAi', 'deliverAiResult'], name);
        assert.equal(sent[0].tabId, 'tab-1', name);
        assert.equal(sent[1].prompt, 'Bu sayfayı özetle', name);
        assert.equal(sent[1].language, 'tr', name);
        if (typeof context === 'string') {
          assert.match(sent[1].context, /Sayfa[\s\S]*Gövde metni/, name);
        } else {
          assert.equal(sent[1].context, '', name);
        }
        assert.deepEqual(sent[2], { action: 'deliverAiResult', token: name, result }, name);
      }
      await finish(tab);
    });

    test("an assistant command reads only the page of the tab the browser shows", async () => {
      const tab = await openWithTab(shared.browser, 'https://first.example/');
      await tab.evaluate((answers) => Object.assign(window.__answers, answers), {
        getPageContext: JSON.stringify({ title: 'Sayfa', url: 'https://first.example/', text: 'x' }),
        runLocalAi: '{"ok":true,"status":"ok","text":"Yanıt."}',
      });
      // The tab the browser was last told to show.
      const shownTab = async () => (await requests(tab)).filter((r) =>
        r.action === 'activateTab' || (r.action === 'createTab' && r.active)).at(-1)?.tabId;
      const steps = [
        ['a link opened beside it', { type: 'open-url', url: 'https://link.example/',
                                      disposition: 'new-tab' }, 'tab-1'],
        ['a popup, shown at once', { type: 'popup', url: 'https://popup.example/' }, 'tab-3'],
        ['the first tab picked again', { type: 'navigation-command', command: 'activate-tab-1' },
         'tab-1'],
        // The popup went in after the first tab, before the link's tab.
        ['the link tab picked', { type: 'navigation-command', command: 'activate-tab-3' },
         'tab-2'],
        ['a new tab without a page', { type: 'navigation-command', command: 'new-tab' }, null],
      ];
      for (const [name, event, read] of steps) {
        await raise(tab, event);
        const from = await requestCount(tab);
        await raise(tab, { type: 'ai-command', token: name, command: 'Özetle' });
        await tab.waitForFunction((n) => window.__requests.slice(n).some(
          (r) => r.action === 'deliverAiResult'), from);
        const asked = await sentOf(tab, 'getPageContext', from);
        if (read === null) {
          assert.deepEqual(asked, [], name);
        } else {
          assert.deepEqual(asked.map((r) => r.tabId), [read], name);
          assert.equal(read, await shownTab(), name);
        }
      }
      await finish(tab);
    });

    test('the policy refuses inline script', async () => {
      const page = await open(shared.browser);
      await page.evaluate(() => {
        const script = document.createElement('script');
        script.textContent = 'window.__inline = true;';
        document.body.append(script);
      });
      await page.waitForFunction(() => window.__violations.length > 0);
      assert.equal(await page.evaluate(() => window.__inline), undefined);
      assert.match((await page.evaluate(() => window.__violations))[0], /^script-src/);
      page.problems = page.problems.filter((problem) => !problem.includes('Content Security Policy'));
      await page.evaluate(() => {
        window.__violations.length = 0;
      });
      await finish(page);
    });
  });
}
