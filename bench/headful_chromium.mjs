// The same measurements as engine_bench, for Debian's chromium drawing its
// own window (headful) on the same X display: frames per second while the
// benchmark page animates and scrolls (its animation frames, one per frame
// drawn), and the time from a load asked for to its first frame after the
// load event. Run by scripts/bench-engine.sh with the endpoint and the page.
//
//   node headful_chromium.mjs ENGINE_URL PAGE_URL
import { DevTools } from '../tests/live/cdp.mjs';

const [url, page] = process.argv.slice(2);
const devtools = await DevTools.connect(url);
const { targetInfos } = await devtools.send('Target.getTargets');
const target = targetInfos.find((info) => info.type === 'page');
const { sessionId } = await devtools.attach('the page', (info) => info.targetId === target.targetId);
const evaluate = (expression) => devtools.evaluate(sessionId, expression);
await devtools.send('Page.enable', {}, sessionId);

const load = async (address) => {
  const loaded = devtools.nextEvent(sessionId, (event) => event.method === 'Page.loadEventFired');
  await devtools.send('Page.navigate', { url: address }, sessionId);
  await loaded;
};
await load(page);
// The page's view at engine_bench's 1280 x 800, whatever the window's own
// bars take of the window, so that both draw as many pixels.
const { windowId } = await devtools.send('Browser.getWindowForTarget',
                                         { targetId: target.targetId });
const bars = await evaluate('[outerWidth - innerWidth, outerHeight - innerHeight]');
await devtools.send('Browser.setWindowBounds',
                    { windowId, bounds: { width: 1280 + bars[0], height: 800 + bars[1] } });
let size = '';
for (let look = 0; look < 100 && size !== '1280x800'; ++look) {
  await new Promise((resolve) => setTimeout(resolve, 100));
  size = await evaluate('[innerWidth, innerHeight].join("x")');
}
for (const [what, start] of [['animating', 'window.bench.animate()'],
                             ['scrolling', 'window.bench.scroll()']]) {
  await load(page);
  await evaluate(`${start}, true`);
  const rate = await evaluate('window.bench.frameRate(5)');
  console.log(`frames drawn at ${size}, ${what}`.padEnd(41) + `${rate.toFixed(1).padStart(10)} /s`);
}
const base = page.slice(0, page.lastIndexOf('/') + 1);
for (const name of ['small.html', 'heavy.html']) {
  const begin = performance.now();
  await load(base + name);
  await evaluate('new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)))');
  console.log(`load to drawn, ${name}`.padEnd(41) +
              `${(performance.now() - begin).toFixed(0).padStart(10)} ms`);
}
devtools.close();
