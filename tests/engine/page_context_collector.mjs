// Runs the exact page-context script that the browser runs in a tab
// (written by page_context_script_dump) in headless Chromium, on small
// fixture pages served through request interception, and reads the request
// it hands to a stub window.cefQuery. Each context's one page is reused:
// every check loads a new document into it.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import { STEP_TIMEOUT_MS } from './chromium.mjs';

const SCRIPT_PATH = process.env.PAGE_CONTEXT_SCRIPT;
const TOKEN = '12-tab_A-9';
const SNAPSHOT_KEYS = [
  'title', 'language', 'selection', 'text', 'headings', 'description', 'isPdf', 'linkCount',
  'imageCount', 'formCount', 'passwordFieldCount', 'thirdPartyHosts', 'searchResults',
  'hasMixedContent',
];

const page = (head, body, lang = 'tr') =>
  `<!doctype html><html lang="${lang}"><head><meta charset="utf-8">${head}</head>` +
  `<body>${body}</body></html>`;

const ARTICLE = page(
  `<title>  Kedi   bakımı
     rehberi </title>
   <meta name="description" content="  Kedilerin   bakımı
     hakkında ">
   <link rel="stylesheet" href="https://cdn.example/site.css">
   <script src="https://cdn.example/app.js"></script>
   <script src="/local.js"></script>
   <script src="https://analytics.example/a.js"></script>`,
  `<nav>Menü <a href="/">Ana sayfa</a></nav>
   <main>
     <h1>Kedi bakımı</h1>
     <p>Kediler   günde
        16 saat uyur.</p>
     <h2>Beslenme</h2>
     <p>Taze su her zaman bulunmalı.</p>
     <h3>   </h3>
     <img src="//img.example/k.png" alt="">
     <iframe src="https://video.example/embed"></iframe>
     <form><input type="text"><input type="password"></form>
   </main>
   <footer>Alt bilgi</footer>`);

const LONG_TEXT = 'Uzun metin '.repeat(400);
const SEARCH = page('<title>kedi - Ara</title>', [
  `<div class="g"><a href="https://a.example/one"><h3>Birinci sonuç</h3></a>
     <div>Birinci sonucun özeti, yeterince uzun bir açıklama.</div></div>`,
  `<div class="g"><a href="https://a.example/one"><h3>Aynı adres</h3></a></div>`,
  `<div class="g"><a href="javascript:void(0)"><h3>Betik</h3></a>
     <div>Betik bağlantısının özeti de yeterince uzun bir metin.</div></div>`,
  `<div class="g"><a href="/relative/path"><h3>Göreli</h3></a>
     <span>Göreli bağlantının özeti, başlıktan çok daha uzun.</span></div>`,
  `<div class="g"><a href="HTTPS://C.EXAMPLE/Yol"><h3>Büyük harfli</h3></a>
     <p>Büyük harfli şemanın özeti, başlıktan çok daha uzun.</p></div>`,
  `<div class="g"><a href="mailto:a@b.example"><h3>Posta</h3></a></div>`,
  `<a href="https://plain.example/"><span>başlıksız bağlantı</span></a>`,
  `<div id="big"><a href="https://d.example/"><h3>Uzun</h3></a><p>${LONG_TEXT}</p></div>`,
  ...Array.from({ length: 12 }, (_, i) =>
    `<div class="g"><a href="https://e.example/${i}"><h3>Sonuç ${i}</h3></a>
       <div>Sonuç ${i} için yazılmış, başlıktan uzun bir özet.</div></div>`),
].join('\n'));

const BIG_TITLE = 'B'.repeat(600);
const BIG = page(
  `<title>${BIG_TITLE}</title>` +
    Array.from({ length: 25 }, (_, i) => `<script src="https://h${i}.example/s.js"></script>`)
      .join(''),
  `<article>${'kelime '.repeat(30000)}</article>` +
    Array.from({ length: 40 }, (_, i) => `<h2>Başlık ${i} ${'x'.repeat(400)}</h2>`).join(''));

// Getters that throw and getters that return huge strings, and a long
// language tag of three-byte characters.
const HOSTILE = page(
  `<title>gizli</title>
   <meta name="description" content="placeholder">
   <script>
     const fail = () => { throw new Error('no'); };
     Object.defineProperty(document, 'title', { get: fail });
     Object.defineProperty(document, 'links', { get: fail });
     Object.defineProperty(document, 'contentType', { get: fail });
     Object.defineProperty(HTMLElement.prototype, 'innerText', { get: fail });
     Object.defineProperty(Node.prototype, 'textContent', { get: fail });
     window.getSelection = fail;
     Object.defineProperty(HTMLMetaElement.prototype, 'content',
       { get: () => ' huge   text '.repeat(400000) });
   </script>`,
  `<main><h1>Başlık</h1><p>Metin</p></main><form></form>`,
  '日本語'.repeat(15));

// Every bound falls inside a surrogate pair: the pair goes whole.
const FACE = '😀';
const PAIR_CUT = page(
  `<title>${'a'.repeat(499)}${FACE}z</title>
   <meta name="description" content="${'d'.repeat(1999)}${FACE}">`,
  `<main><h1>${'h'.repeat(299)}${FACE}</h1>
     <a href="https://r.example/"><h3>${'t'.repeat(499)}${FACE}</h3></a>
     <p>${'b'.repeat(120000 - 300 - 1 - 500 - 1 - 2 - 1)}${FACE}${FACE}</p></main>`);
// Half pairs in the page's own text, as script can write them.
const LONE_SURROGATES = page('<title>x</title>', `<main><p id="p">metin</p></main>
  <script>
    document.title = 'x\\uD800y';
    document.getElementById('p').append(' a\\uDC00b \\uDE00\\uD83D');
    document.head.append(Object.assign(
      document.createElement('meta'), { name: 'description', content: '\\uD83Dz' }));
  </script>`);
const LONG_HOST = `${'a'.repeat(300)}.example`;
const HOSTS = page(
  `<title>h</title><script src="https://${LONG_HOST}/a.js"></script>
   <script src="https://cdn.example/b.js"></script>`, '');

const PAGES = new Map([
  ['https://pair-cut.example/', PAIR_CUT],
  ['https://lone.example/', LONE_SURROGATES],
  ['https://hosts.example/', HOSTS],
  ['https://news.example/articles/kediler?ref=home', ARTICLE],
  ['https://search.example/search?q=kedi', SEARCH],
  ['https://big.example/', BIG],
  ['https://hostile.example/', HOSTILE],
  ['https://shop.example/', page('<title>Mağaza</title>',
    '<img src="http://cdn.shop.example/p.png"><img src="https://cdn.shop.example/q.png">')],
  ['https://secure.example/', page('<title>Güvenli</title>',
    '<img src="https://cdn.secure.example/p.png"><a href="http://other.example/">http bağlantı</a>')],
  ['http://plain.example/', page('<title>Düz</title>',
    '<script src="http://cdn.plain.example/a.js"></script>')],
  ['https://docs.example/report.pdf?page=2', page('<title>Rapor</title>', '<p>pdf</p>')],
  ['https://docs.example/REPORT.PDF#sayfa', page('<title>Rapor</title>', '<p>pdf</p>')],
  ['https://docs.example/report.pdf.html', page('<title>Rapor</title>', '<p>html</p>')],
  ['https://docs.example/pdf-rehberi', page('<title>Rehber</title>', '<p>html</p>')],
  ['https://emoji.example/', page('<title>e</title>', '', 'a' + '😀'.repeat(20))],
  ['https://plain-lang.example/', page('<title>e</title>', '', 'ğ'.repeat(40))],
]);

let script;
// One context with a stub window.cefQuery in every page, as CEF's message
// router gives every frame one, and one without; each with its page and the
// page's DevTools session.
let withCefQuery;
let withoutCefQuery;

// Serves the fixture pages for every request, and nothing else.
async function servePages(context) {
  context.setDefaultTimeout(STEP_TIMEOUT_MS);
  context.setDefaultNavigationTimeout(STEP_TIMEOUT_MS);
  await context.route('**/*', (route) => {
    // Requests carry no fragment.
    const url = route.request().url();
    const key = [...PAGES.keys()].find((listed) => listed.split('#')[0] === url);
    if (key === undefined) return route.fulfill({ status: 404, body: '' });
    return route.fulfill({
      status: 200, contentType: 'text/html; charset=utf-8', body: PAGES.get(key),
    });
  });
  const tab = await context.newPage();
  const cdp = await context.newCDPSession(tab);
  return { context, tab, cdp };
}

// Loads |url| into the context's page, runs the script in its main frame's
// page world, as CefFrame::ExecuteJavaScript does, and returns the requests
// handed to window.cefQuery (none without one).
async function collect(url, { cefQuery = true, prepare } = {}) {
  const { tab, cdp } = cefQuery ? withCefQuery : withoutCefQuery;
  await tab.goto(url);
  if (prepare) await tab.evaluate(prepare);
  const { exceptionDetails } = await cdp.send('Runtime.evaluate', { expression: script });
  assert.equal(exceptionDetails, undefined, 'the script threw');
  const calls = cefQuery ? await tab.evaluate(() => window.__cefQueryCalls) : [];
  const hasCefQuery = await tab.evaluate(() => typeof window.cefQuery);
  return { calls, hasCefQuery };
}

// The snapshot of the one request, after checking the request's form.
async function snapshotOf(url, options) {
  const { calls } = await collect(url, options);
  assert.equal(calls.length, 1);
  assert.equal(calls[0].onSuccess, 'function');
  assert.equal(calls[0].onFailure, 'function');
  const request = JSON.parse(calls[0].request);
  assert.deepEqual(Object.keys(request), ['action', 'token', 'snapshot']);
  assert.equal(request.action, 'deliverPageContext');
  assert.equal(request.token, TOKEN);
  assert.deepEqual(Object.keys(request.snapshot), SNAPSHOT_KEYS);
  return request.snapshot;
}

export function pageContextCollectorChecks(shared) {
  describe('page-context collector', () => {
    before(async () => {
      assert.ok(SCRIPT_PATH, 'PAGE_CONTEXT_SCRIPT names the dumped script');
      script = fs.readFileSync(SCRIPT_PATH, 'utf8');
      const stubbed = await shared.browser.newContext();
      await stubbed.addInitScript(() => {
        const calls = [];
        window.cefQuery = (query) => {
          calls.push({
            request: query.request,
            onSuccess: typeof query.onSuccess,
            onFailure: typeof query.onFailure,
          });
          return 1;
        };
        Object.defineProperty(window, '__cefQueryCalls', { value: calls });
      });
      withCefQuery = await servePages(stubbed);
      withoutCefQuery = await servePages(await shared.browser.newContext());
    });

    after(async () => {
      await withCefQuery?.context.close();
      await withoutCefQuery?.context.close();
    });

    test('an article: the main element is the content, every field compacted', async () => {
      const snapshot = await snapshotOf('https://news.example/articles/kediler?ref=home', {
        prepare: () => {
          const range = document.createRange();
          range.selectNodeContents(document.querySelector('h1'));
          window.getSelection().addRange(range);
        },
      });
      assert.deepEqual(snapshot, {
        title: 'Kedi bakımı rehberi',
        language: 'tr',
        selection: 'Kedi bakımı',
        text: snapshot.text,
        headings: ['Kedi bakımı', 'Beslenme'],
        description: 'Kedilerin bakımı hakkında',
        isPdf: false,
        linkCount: 1,
        imageCount: 1,
        formCount: 1,
        passwordFieldCount: 1,
        thirdPartyHosts: ['cdn.example', 'analytics.example', 'img.example', 'video.example'],
        searchResults: [],
        hasMixedContent: false,
      });
      assert.match(snapshot.text, /^Kedi bakımı Kediler günde 16 saat uyur\. Beslenme Taze su/);
      assert.doesNotMatch(snapshot.text, /Menü|Alt bilgi|\s{2}|\n/);
    });

    test('search results: titles, resolved URLs once each, and the nearest short snippet',
      async () => {
        const snapshot = await snapshotOf('https://search.example/search?q=kedi');
        const results = snapshot.searchResults;
        assert.equal(results.length, 12);
        assert.deepEqual(results.slice(0, 4), [
          {
            title: 'Birinci sonuç',
            url: 'https://a.example/one',
            snippet: 'Birinci sonuç Birinci sonucun özeti, yeterince uzun bir açıklama.',
          },
          {
            title: 'Göreli',
            url: 'https://search.example/relative/path',
            snippet: 'Göreli Göreli bağlantının özeti, başlıktan çok daha uzun.',
          },
          {
            title: 'Büyük harfli',
            url: 'https://c.example/Yol',
            snippet: 'Büyük harfli Büyük harfli şemanın özeti, başlıktan çok daha uzun.',
          },
          // Every element around it is too long: its parent's text, cut short.
          {
            title: 'Uzun',
            url: 'https://d.example/',
            snippet: `Uzun ${LONG_TEXT}`.replace(/\s+/g, ' ').trim().slice(0, 1400),
          },
        ]);
        assert.deepEqual(results.slice(4).map((result) => result.url),
          Array.from({ length: 8 }, (_, i) => `https://e.example/${i}`));
        assert.equal(results[4].snippet, 'Sonuç 0 Sonuç 0 için yazılmış, başlıktan uzun bir özet.');
        for (const result of results) {
          assert.deepEqual(Object.keys(result), ['title', 'url', 'snippet']);
        }
      });

    test('a big page is cut to the collector bounds', async () => {
      const snapshot = await snapshotOf('https://big.example/');
      assert.equal(snapshot.title, BIG_TITLE.slice(0, 500));
      assert.equal(snapshot.text.length, 120000);
      assert.match(snapshot.text, /^kelime kelime/);
      assert.equal(snapshot.headings.length, 30);
      assert.equal(snapshot.headings[0], `Başlık 0 ${'x'.repeat(400)}`.slice(0, 300));
      assert.deepEqual(snapshot.thirdPartyHosts,
        Array.from({ length: 20 }, (_, i) => `h${i}.example`));
    });

    test('getters that throw or return huge strings still give a bounded snapshot', async () => {
      const snapshot = await snapshotOf('https://hostile.example/');
      assert.equal(snapshot.title, '');
      assert.equal(snapshot.selection, '');
      assert.equal(snapshot.text, '');
      assert.deepEqual(snapshot.headings, []);
      assert.equal(snapshot.description.length, 2000);
      assert.match(snapshot.description, /^huge text huge text/);
      assert.equal(snapshot.linkCount, 0);
      assert.equal(snapshot.formCount, 1);
      assert.equal(snapshot.isPdf, false);
      // 32 characters of three bytes each would be 96 bytes: whole characters
      // are kept while they fit the browser's 64 bytes.
      assert.equal(snapshot.language, '日本語'.repeat(7));
      assert.equal(Buffer.byteLength(snapshot.language, 'utf8'), 63);
    });

    test('the language tag is cut to 32 code units, then to whole characters in 64 bytes',
      async () => {
        assert.equal((await snapshotOf('https://plain-lang.example/')).language, 'ğ'.repeat(32));
        // 'a' and 15 emoji fill 31 units; the cut leaves half of the 16th
        // emoji, which goes too.
        assert.equal((await snapshotOf('https://emoji.example/')).language, 'a' + '😀'.repeat(15));
      });

    test('a cut never splits a surrogate pair', async () => {
      const { calls } = await collect('https://pair-cut.example/');
      const snapshot = JSON.parse(calls[0].request).snapshot;
      assert.equal(snapshot.title, 'a'.repeat(499));
      assert.equal(snapshot.description, 'd'.repeat(1999));
      assert.deepEqual(snapshot.headings, ['h'.repeat(299), 't'.repeat(300)]);
      assert.equal(snapshot.searchResults[0].title, 't'.repeat(499));
      assert.equal(snapshot.text.length, 119999);
      assert.ok(snapshot.text.startsWith(`${'h'.repeat(299)}${FACE} ${'t'.repeat(499)}${FACE} b`));
      assert.ok(snapshot.text.endsWith('bbb'), snapshot.text.slice(-8));
      // JSON.stringify writes a half pair as an escape, which the browser's
      // strict reader refuses.
      assert.doesNotMatch(calls[0].request, /\\ud[89a-f][0-9a-f]{2}/i);
    });

    test("half pairs in the page's text become U+FFFD", async () => {
      const { calls } = await collect('https://lone.example/');
      assert.doesNotMatch(calls[0].request, /\\ud[89a-f][0-9a-f]{2}/i);
      const snapshot = JSON.parse(calls[0].request).snapshot;
      assert.equal(snapshot.title, 'x\ufffdy');
      assert.equal(snapshot.text, 'metin a\ufffdb \ufffd\ufffd');
      assert.equal(snapshot.description, '\ufffdz');
      assert.doesNotMatch(JSON.stringify(snapshot), /\p{Cs}/u);
    });

    test('host names longer than 253 characters are left out', async () => {
      assert.deepEqual((await snapshotOf('https://hosts.example/')).thirdPartyHosts,
        ['cdn.example']);
    });

    test('mixed content: an https page that loads a resource by http', async (t) => {
      const cases = [
        ['https://shop.example/', true],
        ['https://secure.example/', false],
        ['http://plain.example/', false],
      ];
      for (const [url, mixed] of cases) {
        await t.test(url, async () => {
          assert.equal((await snapshotOf(url)).hasMixedContent, mixed);
        });
      }
    });

    test('a .pdf address marks the page as a PDF', async (t) => {
      const cases = [
        ['https://docs.example/report.pdf?page=2', true],
        ['https://docs.example/REPORT.PDF#sayfa', true],
        ['https://docs.example/report.pdf.html', false],
        ['https://docs.example/pdf-rehberi', false],
      ];
      for (const [url, pdf] of cases) {
        await t.test(url, async () => {
          assert.equal((await snapshotOf(url)).isPdf, pdf);
        });
      }
    });

    test('without window.cefQuery the script sends nothing and does not throw', async () => {
      const { calls, hasCefQuery } =
        await collect('https://news.example/articles/kediler?ref=home', { cefQuery: false });
      assert.equal(hasCefQuery, 'undefined');
      assert.deepEqual(calls, []);
    });
  });
}
