// The runtime layer's page watcher (standins/cef/src/engine/page_watcher_script.js,
// the script the engine runs in every page) on the interface page that
// Tavrin ships, loaded from its file URL as Tavrin loads it: the title bar's
// draggable region and the buttons cut out of it are reported, although a
// file URL's linked style sheets cannot be read from script.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';

import { finish, open } from './interface_page.mjs';

const WATCHER = new URL('../../standins/cef/src/engine/page_watcher_script.js', import.meta.url);

// Runs the watcher in the page with a binding that keeps its reports.
async function watch(page) {
  const script = fs.readFileSync(WATCHER, 'utf8');
  await page.evaluate((source) => {
    window.__watcherReports = [];
    window.__watcherBinding = (text) => window.__watcherReports.push(JSON.parse(text));
    // eslint-disable-next-line no-eval
    (0, eval)(source)('__watcherBinding');
  }, script);
}

const latestRegions = (page) => page.evaluate(() =>
  window.__watcherReports.filter((report) => report.kind === 'regions').at(-1)?.regions ?? null);

const box = (page, selector) => page.$eval(selector, (element) => {
  const rect = element.getBoundingClientRect();
  return {
    x: Math.round(rect.left), y: Math.round(rect.top),
    width: Math.round(rect.width), height: Math.round(rect.height),
  };
});

export function pageWatcherChecks(shared) {
  describe('page watcher on the shipped interface page', () => {
    test("the title bar's draggable region is reported from the file URL's style sheets",
      async () => {
        const page = await open(shared.browser);
        // The premise: script cannot read the page's linked sheets.
        assert.equal(await page.evaluate(() => {
          try {
            return document.styleSheets[0].cssRules.length >= 0;
          } catch {
            return 'unreadable';
          }
        }), 'unreadable');
        await watch(page);
        await page.waitForFunction(() => window.__watcherReports.some((r) => r.kind === 'regions'));
        const regions = await latestRegions(page);
        const titlebar = await box(page, '.titlebar');
        // The title bar drags (its children inherit that), and every button
        // of it is cut out.
        const has = (wanted) => regions.some((region) =>
          JSON.stringify(region) === JSON.stringify(wanted));
        assert.ok(has({ ...titlebar, draggable: true }), JSON.stringify(regions));
        const buttons = await page.$$eval('.titlebar button', (elements) => elements
          .map((element) => element.getBoundingClientRect())
          .filter((rect) => rect.width > 0 && rect.height > 0)
          .map((rect) => ({
            x: Math.round(rect.left), y: Math.round(rect.top),
            width: Math.round(rect.width), height: Math.round(rect.height), draggable: false,
          })));
        assert.ok(buttons.length > 0);
        for (const button of buttons) {
          assert.ok(has(button), `${JSON.stringify(button)} in ${JSON.stringify(regions)}`);
        }
        await finish(page);
      });

    test('tabs beyond a full tab strip leave the title bar draggable where they would lie',
      async () => {
        const page = await open(shared.browser, { open: 'https://first.example/' });
        await page.waitForFunction(() => window.__requests.some((r) => r.action === 'createTab'));
        for (let round = 0; round < 30; ++round) await page.click('#newTab');
        // Scrolled to its start, the strip has the tabs it cannot show at
        // its end.
        await page.$eval('#tabStrip', (element) => { element.scrollLeft = 0; });
        await watch(page);
        const dragSpace = await box(page, '.drag-space');
        const strip = await box(page, '#tabStrip');
        // The premise: tabs lie beyond the strip, over the drag space.
        assert.ok(await page.$$eval('.tab', (tabs, right) => tabs.some(
          (tab) => tab.getBoundingClientRect().right > right), strip.x + strip.width));
        await page.waitForFunction(() => window.__watcherReports.some((r) => r.kind === 'regions'));
        const regions = await latestRegions(page);
        const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width &&
          a.y < b.y + b.height && b.y < a.y + a.height;
        assert.deepEqual(regions.filter((region) => !region.draggable && overlaps(region, dragSpace)),
          []);
        // Scrolled to its end, the strip's regions are reported again: its
        // last tab where it shows.
        const before = JSON.stringify(regions);
        await page.$eval('#tabStrip', (element) => { element.scrollLeft = element.scrollWidth; });
        await page.waitForFunction((last) => JSON.stringify(window.__watcherReports
          .filter((report) => report.kind === 'regions').at(-1).regions) !== last, before);
        const last = await box(page, '.tab:last-child');
        assert.ok((await latestRegions(page)).some((region) =>
          JSON.stringify(region) === JSON.stringify({ ...last, draggable: false })),
        JSON.stringify(last));
        await finish(page);
      });

    test("a body whose overflow is the viewport's cuts no region to its own box", async () => {
      const context = await shared.browser.newContext();
      const page = await context.newPage();
      await page.setContent('<body style="margin: 0; height: 0; overflow: hidden">' +
        '<div id="bar" style="app-region: drag; height: 40px"></div></body>');
      await watch(page);
      await page.waitForFunction(() => window.__watcherReports.some((r) => r.kind === 'regions'));
      assert.deepEqual(await latestRegions(page), [{ ...(await box(page, '#bar')), draggable: true }]);
      await context.close();
    });
  });
}
