// The interface page that Tavrin ships, as scripts/run.sh opens it: once its
// "hello" has been answered through the bridge it says so on its root
// element (data-bridge="ready"; "unavailable" when the bridge failed).
// shipped_page_test.sh starts Tavrin and sets TAVRIN_ENGINE_URL.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DevTools, waitFor } from './cdp.mjs';

test('the shipped interface page reaches the bridge', async () => {
  const devtools = await DevTools.connect(process.env.TAVRIN_ENGINE_URL);
  try {
    const { sessionId } = await devtools.attach('the shipped interface page',
      (info) => info.url.replace(/[?#].*$/, '').endsWith('/bin/app/src/index.html'));
    const state = await waitFor("the page's bridge state", () => devtools.evaluate(sessionId,
      'document.documentElement.dataset.bridge ?? null').catch(() => null));
    assert.equal(state, 'ready');
  } finally {
    devtools.close();
  }
});
