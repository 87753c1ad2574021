// The "hello" round trips of engine_bench, made by a bare DevTools client
// instead of Tavrin: the benchmark page's window.cefQuery calls a binding
// (Runtime.addBinding), and this client answers each call with a
// Runtime.evaluate into the page, as the runtime layer does, one round trip
// after the other. Run by scripts/bench-engine.sh with the engine's endpoint
// and the page.
//
//   node devtools_binding.mjs ENGINE_URL PAGE_URL ROUNDS
import { DevTools } from '../tests/live/cdp.mjs';

const [url, page, rounds] = process.argv.slice(2);
const devtools = await DevTools.connect(url);
const { targetId } = await devtools.send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await devtools.attach('the page', (info) => info.targetId === targetId);
await devtools.send('Page.enable', {}, sessionId);
await devtools.send('Runtime.enable', {}, sessionId);
await devtools.send('Runtime.addBinding', { name: 'benchQuery' }, sessionId);
await devtools.send('Page.addScriptToEvaluateOnNewDocument', {
  source: `window.cefQuery = ({ request, onSuccess }) => {
             window.benchAnswer = onSuccess;
             benchQuery(request);
           };`,
}, sessionId);
devtools.listeners.add((event) => {
  if (event.sessionId !== sessionId || event.method !== 'Runtime.bindingCalled') return;
  devtools.send('Runtime.evaluate', {
    expression: `window.benchAnswer(${JSON.stringify('{"answer":"hello"}')})`,
    contextId: event.params.executionContextId,
  }, sessionId);
});
const loaded = devtools.nextEvent(sessionId, (event) => event.method === 'Page.loadEventFired');
await devtools.send('Page.navigate', { url: page }, sessionId);
await loaded;
const rate = await devtools.evaluate(sessionId, `window.bench.roundTrips(${Number(rounds)})`);
console.log('hello round trips (bare DevTools client)'.padEnd(41) +
            `${rate.toFixed(0).padStart(10)} /s`);
await devtools.send('Target.closeTarget', { targetId });
devtools.close();
