// Debian's headless Chromium, driven by playwright-core: one browser serves
// every engine check of a run.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before } from 'node:test';

const CHROMIUM = '/usr/bin/chromium';
const CHROMIUM_FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// How long one step (a navigation, a click, an awaited event) may take before
// the check fails: a guard against a hang, far above what a loaded machine
// needs, not a measure of speed.
export const STEP_TIMEOUT_MS = 60000;

export async function launchChromium() {
  assert.ok(fs.existsSync(CHROMIUM),
    `${CHROMIUM} is missing: run scripts/setup.sh to install Debian's chromium`);
  let chromium;
  try {
    ({ chromium } = await import('playwright-core'));
  } catch (error) {
    assert.fail(`playwright-core is missing (${error.code ?? error.message}): ` +
      'run scripts/setup.sh, which runs npm ci in tests/engine');
  }
  return chromium.launch({
    executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS, timeout: STEP_TIMEOUT_MS,
  });
}

// Runs each of |checks| (a function given { browser }) against one Chromium
// started before them and closed after them.
export function inOneChromium(...checks) {
  const shared = { browser: null };
  before(async () => {
    shared.browser = await launchChromium();
  });
  after(async () => {
    await shared.browser?.close();
  });
  for (const check of checks) check(shared);
}
