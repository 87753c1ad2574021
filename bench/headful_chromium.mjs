// The same measurements as engine_bench, for Debian's chromium drawing its
// own window (headful) on the same X display, its page laid out at the same
// 1280 x 800: frames per second while the benchmark page animates and
// scrolls (its animation frames, one per frame drawn), and the time from a
// load asked for to the page's whole document drawn on the screen, timed by
// page_drawn_probe as engine_bench's loads are. Run by
// scripts/bench-engine.sh with the endpoint, the page and the probe's port.
//
//   node headful_chromium.mjs ENGINE_URL PAGE_URL PROBE_PORT
import net from 'node:net';
import { DevTools } from '../tests/live/cdp.mjs';

// The loaded pages, and the colour of the square each draws at the centre
// of its view once its whole document is there (bench/engine_page/).
const LOADED_PAGES = [['small.html', '1f8a70'], ['heavy.html', '7a1fa2']];
const VIEW = { width: 1280, height: 800 };

const [url, page, probePort] = process.argv.slice(2);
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

// The window grows by what its own bars and borders take, so that the page
// gets the view engine_bench's page has.
const { windowId } = await devtools.send('Browser.getWindowForTarget', { targetId: target.targetId });
const [chromeWidth, chromeHeight] = JSON.parse(
  await evaluate('JSON.stringify([outerWidth - innerWidth, outerHeight - innerHeight])'));
await devtools.send('Browser.setWindowBounds', {
  windowId,
  bounds: { width: VIEW.width + chromeWidth, height: VIEW.height + chromeHeight },
});
const size = () => evaluate('[innerWidth, innerHeight].join("x")');
for (let tries = 0; (await size()) !== `${VIEW.width}x${VIEW.height}`; ++tries) {
  if (tries === 100) throw new Error(`the page's view stays ${await size()}`);
  await new Promise((resolve) => setTimeout(resolve, 100));
}

for (const [what, start] of [['animating', 'window.bench.animate()'],
                             ['scrolling', 'window.bench.scroll()']]) {
  await load(page);
  await evaluate(`${start}, true`);
  const rate = await evaluate('window.bench.frameRate(5)');
  console.log(`frames drawn at ${await size()}, ${what}`.padEnd(41) +
              `${rate.toFixed(1).padStart(10)} /s`);
}

// The centre of the page's view on the screen (its bars above it, its side
// borders, if any, alike).
const [centreX, centreY] = JSON.parse(await evaluate(`JSON.stringify([
  Math.round((screenX + (outerWidth - innerWidth) / 2 + innerWidth / 2) * devicePixelRatio),
  Math.round((screenY + outerHeight - innerHeight + innerHeight / 2) * devicePixelRatio)])`));
const probe = net.connect(Number(probePort), '127.0.0.1');
await new Promise((resolve, reject) => probe.once('connect', resolve).once('error', reject));
probe.setNoDelay(true);
let received = '';
const answers = [];
probe.on('data', (data) => {
  received += data;
  for (let end; (end = received.indexOf('\n')) >= 0; received = received.slice(end + 1)) {
    answers.shift()(Number(received.slice(0, end)));
  }
});
const base = page.slice(0, page.lastIndexOf('/') + 1);
for (const [name, colour] of LOADED_PAGES) {
  const drawn = new Promise((resolve) => answers.push(resolve));
  probe.write(`${centreX} ${centreY} ${colour}\n`);
  await load(base + name);
  console.log(`load to drawn, ${name}`.padEnd(41) + `${(await drawn).toFixed(0).padStart(10)} ms`);
}
probe.end();
devtools.close();
