// Runs the credential-capture script, the same file the library embeds, in
// headless Chromium on small login pages served from loopback. A stub
// window.cefQuery in every frame records what the script sends. The pages
// are reused from check to check; each check starts by loading its own.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';

import { STEP_TIMEOUT_MS } from './chromium.mjs';

const SCRIPT = fs.readFileSync(
  new URL('../../src/browser/credential_capture_script.js', import.meta.url), 'utf8');

// The pages' bodies; every page is wrapped in the same small document.
const LOGIN = `
  <form action="/submitted" method="post">
    <input name="user" type="text">
    <input name="pass" type="password">
    <button type="submit">Giriş</button>
  </form>`;
const PAGES = {
  '/login.html': LOGIN,
  '/no-password.html': `
    <form action="/submitted" method="post">
      <input name="q" type="text"><input name="email" type="email">
      <button type="submit">Ara</button>
    </form>`,
  '/two-passwords.html': `
    <form action="/submitted" method="post">
      <input name="user" type="email">
      <input name="current" type="password">
      <input name="new" type="password">
      <button type="submit">Değiştir</button>
    </form>`,
  '/text-email-password.html': `
    <form action="/submitted" method="post">
      <input name="name" type="text"><input name="email" type="email">
      <input name="pass" type="password"><button type="submit">Giriş</button>
    </form>`,
  '/autocomplete-username.html': `
    <form action="/submitted" method="post">
      <input name="nick" type="text">
      <input name="account" type="number" autocomplete="username">
      <input name="remember" type="checkbox" value="yes">
      <input name="pass" type="password"><button type="submit">Giriş</button>
    </form>`,
  '/disabled-password.html': `
    <form action="/submitted" method="post">
      <input name="user" type="text">
      <input name="pass" type="password" value="kayıtlı" disabled>
      <button type="submit">Giriş</button>
    </form>`,
  '/password-only.html': `
    <form action="/submitted" method="post">
      <input name="pass" type="password"><button type="submit">Aç</button>
    </form>`,
  '/stops-propagation.html': `
    <form action="/submitted" method="post" onsubmit="event.stopPropagation()">
      <input name="user" type="text"><input name="pass" type="password">
      <button type="submit">Giriş</button>
    </form>`,
  '/with-iframe.html': `<iframe name="inner" src="/login.html"></iframe>`,
};

function pageHtml(body) {
  return `<!doctype html><meta charset="utf-8"><title>fixture</title><body>${body}</body>`;
}

// Serves the pages and records every form submission that reaches it.
function startServer() {
  const submissions = [];
  const waiters = [];
  const server = http.createServer((request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    if (request.method === 'POST' && path === '/submitted') {
      let body = '';
      request.setEncoding('utf8');
      request.on('data', (chunk) => { body += chunk; });
      request.on('end', () => {
        submissions.push(Object.fromEntries(new URLSearchParams(body)));
        waiters.splice(0).forEach((wake) => wake());
        response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
        response.end(pageHtml('<p>submitted</p>'));
      });
      return;
    }
    const body = PAGES[path];
    response.writeHead(body === undefined ? 404 : 200,
      { 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' });
    response.end(pageHtml(body ?? 'not found'));
  });
  const nextSubmission = (count) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the form submission never reached the server')),
      STEP_TIMEOUT_MS);
    const check = () => {
      if (submissions.length >= count) {
        clearTimeout(timer);
        resolve(submissions[count - 1]);
      } else {
        waiters.push(check);
      }
    };
    check();
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ server, submissions, nextSubmission }));
  });
}

// A page whose frames all have a stub window.cefQuery, as CEF's message router
// gives every frame one. Calls reach `calls` through a binding, which also
// works while the page is navigating away; `settle` waits until every call made
// before it has arrived.
async function openPage(browser, { withCefQuery = true } = {}) {
  const context = await browser.newContext();
  context.setDefaultTimeout(STEP_TIMEOUT_MS);
  context.setDefaultNavigationTimeout(STEP_TIMEOUT_MS);
  const calls = [];
  await context.exposeBinding('__recordCefQuery', ({ frame }, call) => {
    if (!call.settle) calls.push({ ...call, frameUrl: frame.url() });
  });
  if (withCefQuery) {
    await context.addInitScript(() => {
      window.cefQuery = (query) => {
        window.__recordCefQuery({
          request: query.request,
          onSuccess: typeof query.onSuccess,
          onFailure: typeof query.onFailure,
        });
        return 1;
      };
    });
  }
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  // Runs the script in the main frame's page world, as CefFrame::ExecuteJavaScript does.
  const inject = async () => {
    const { exceptionDetails } = await cdp.send('Runtime.evaluate', { expression: SCRIPT });
    assert.equal(exceptionDetails, undefined, 'the script threw');
  };
  const settle = () => page.evaluate(() => window.__recordCefQuery({ settle: true }));
  // Each check starts with no calls recorded.
  const fresh = () => {
    calls.length = 0;
    return { page, calls, inject, settle };
  };
  return { context, fresh };
}

const offerFor = (url, username, password) =>
  JSON.stringify({ action: 'offerCredential', origin: url, username, password });

async function fillLogin(frame, username, password) {
  await frame.fill('input[name=user]', username);
  await frame.fill('input[name=pass]', password);
}

export function credentialCaptureChecks(shared) {
  describe('credential capture', () => {
    let site;
    let origin;
    let withCefQuery;
    let withoutCefQuery;

    before(async () => {
      site = await startServer();
      origin = `http://127.0.0.1:${site.server.address().port}`;
      withCefQuery = await openPage(shared.browser);
      withoutCefQuery = await openPage(shared.browser, { withCefQuery: false });
    });

    after(async () => {
      await withCefQuery?.context.close();
      await withoutCefQuery?.context.close();
      site?.server.close();
    });

    test('a login form offers its credential once per submit, however the user submits it',
      async (t) => {
        const ways = [
          ['button', (page) => page.click('button[type=submit]')],
          ['Enter', (page) => page.press('input[name=pass]', 'Enter')],
          ['requestSubmit()', (page) => page.evaluate(() => document.forms[0].requestSubmit())],
        ];
        for (const [name, submit] of ways) {
          await t.test(name, async () => {
            const { page, calls, inject, settle } = withCefQuery.fresh();
            const url = `${origin}/login.html?next=%2Fhesap&lang=tr`;
            await page.goto(url);
            await inject();
            await fillLogin(page, '  ayşe@example.com ', 'p@ss "word" ');
            const seen = site.submissions.length;
            await submit(page);
            const submitted = await site.nextSubmission(seen + 1);
            await page.waitForURL('**/submitted');
            await settle();
            // The submission goes through unchanged: the script neither stops nor edits it.
            assert.deepEqual(submitted, { user: '  ayşe@example.com ', pass: 'p@ss "word" ' });
            assert.deepEqual(calls, [{
              request: offerFor(url, 'ayşe@example.com', 'p@ss "word" '),
              onSuccess: 'function',
              onFailure: 'function',
              frameUrl: url,
            }]);
            assert.deepEqual(Object.keys(JSON.parse(calls[0].request)),
              ['action', 'origin', 'username', 'password']);
          });
        }
      });

    test('form.submit() fires no submit event, so nothing is offered', async () => {
      const { page, calls, inject, settle } = withCefQuery.fresh();
      await page.goto(`${origin}/login.html`);
      await inject();
      await fillLogin(page, 'ayse', 'secret');
      const seen = site.submissions.length;
      await page.evaluate(() => document.forms[0].submit());
      assert.deepEqual(await site.nextSubmission(seen + 1), { user: 'ayse', pass: 'secret' });
      await page.waitForURL('**/submitted');
      await settle();
      assert.deepEqual(calls, []);
    });

    // Each row fills the named fields, submits by the button and expects the
    // offered username and password, or null for no offer.
    const FIELD_CASES = [
      ['no password field', '/no-password.html', { q: 'haberler', email: 'a@b.tr' }, null],
      ['two password fields: the first non-empty one, the nearest username before it',
        '/two-passwords.html', { user: 'ali@example.com', current: '', new: 'yeni-parola' },
        ['ali@example.com', 'yeni-parola']],
      ['two filled password fields: the first one', '/two-passwords.html',
        { user: 'ali@example.com', current: 'eski', new: 'yeni' }, ['ali@example.com', 'eski']],
      ['text, email and password: the email field', '/text-email-password.html',
        { name: 'Ali Veli', email: 'ali@example.com', pass: 'gizli' }, ['ali@example.com', 'gizli']],
      ['autocomplete="username" marks a field of another type', '/autocomplete-username.html',
        { nick: 'takma', account: '4711', pass: 'gizli' }, ['4711', 'gizli']],
      ['a form that stops the submit event from bubbling', '/stops-propagation.html',
        { user: 'ali', pass: 'gizli' }, ['ali', 'gizli']],
      ['a disabled password field', '/disabled-password.html', { user: 'ali' }, null],
      ['a username of white space only', '/login.html', { user: ' \t ', pass: 'gizli' }, null],
      ['no username field', '/password-only.html', { pass: 'gizli' }, null],
      ['a username of 320 characters', '/login.html', { user: 'u'.repeat(320), pass: 'gizli' },
        ['u'.repeat(320), 'gizli']],
      ['a username of 321 characters', '/login.html', { user: 'u'.repeat(321), pass: 'gizli' }, null],
      ['a password of 4096 characters', '/login.html', { user: 'ali', pass: 'p'.repeat(4096) },
        ['ali', 'p'.repeat(4096)]],
      ['a password of 4097 characters', '/login.html', { user: 'ali', pass: 'p'.repeat(4097) }, null],
    ];

    test('which fields make the offer', async (t) => {
      for (const [name, path, values, expected] of FIELD_CASES) {
        await t.test(name, async () => {
          const { page, calls, inject, settle } = withCefQuery.fresh();
          const url = `${origin}${path}`;
          await page.goto(url);
          await inject();
          for (const [field, value] of Object.entries(values)) {
            await page.fill(`input[name=${field}]`, value);
          }
          const seen = site.submissions.length;
          await page.click('button[type=submit]');
          await site.nextSubmission(seen + 1);
          await page.waitForURL('**/submitted');
          await settle();
          assert.deepEqual(calls.map((call) => call.request),
            expected ? [offerFor(url, ...expected)] : []);
        });
      }
    });

    test('a form inside an iframe offers nothing: the script runs in the main frame only',
      async () => {
        const { page, calls, inject, settle } = withCefQuery.fresh();
        await page.goto(`${origin}/with-iframe.html`);
        await inject();
        const frame = page.frame({ name: 'inner' });
        await frame.waitForSelector('form');
        // The frame has its own cefQuery, as in CEF; only the listener is missing.
        assert.equal(await frame.evaluate(() => typeof window.cefQuery), 'function');
        await fillLogin(frame, 'ali', 'gizli');
        const seen = site.submissions.length;
        await frame.click('button[type=submit]');
        assert.deepEqual(await site.nextSubmission(seen + 1), { user: 'ali', pass: 'gizli' });
        await frame.waitForURL('**/submitted');
        await settle();
        assert.deepEqual(calls, []);
      });

    test('a document that gets the script twice listens once; a new document listens again',
      async () => {
        const { page, calls, inject, settle } = withCefQuery.fresh();
        const url = `${origin}/login.html`;
        await page.goto(url);
        await inject();
        await inject();
        assert.deepEqual(
          await page.evaluate(() => Object.getOwnPropertyDescriptor(window, '__tavrinCredentialCaptureV1')),
          { value: true, writable: false, enumerable: false, configurable: false });
        // Each submit is handled once: the page stops its own submissions here so
        // that two of them happen in the same document.
        await page.evaluate(() => document.addEventListener('submit', (e) => e.preventDefault()));
        await fillLogin(page, 'ali', 'birinci');
        await page.click('button[type=submit]');
        await fillLogin(page, 'ali', 'ikinci');
        await page.click('button[type=submit]');
        await settle();
        assert.deepEqual(calls.map((call) => call.request),
          [offerFor(url, 'ali', 'birinci'), offerFor(url, 'ali', 'ikinci')]);

        // Loading the page again makes a new document, which needs the script again.
        calls.length = 0;
        await page.reload();
        await inject();
        await inject();
        await fillLogin(page, 'ali', 'üçüncü');
        const seen = site.submissions.length;
        await page.click('button[type=submit]');
        await site.nextSubmission(seen + 1);
        await page.waitForURL('**/submitted');
        await settle();
        assert.deepEqual(calls.map((call) => call.request), [offerFor(url, 'ali', 'üçüncü')]);
      });

    test('without window.cefQuery the form submits and nothing is sent', async () => {
      const { page, calls, inject, settle } = withoutCefQuery.fresh();
      await page.goto(`${origin}/login.html`);
      await inject();
      await fillLogin(page, 'ali', 'gizli');
      const seen = site.submissions.length;
      await page.click('button[type=submit]');
      assert.deepEqual(await site.nextSubmission(seen + 1), { user: 'ali', pass: 'gizli' });
      await page.waitForURL('**/submitted');
      await settle();
      assert.deepEqual(calls, []);
    });
  });
}
