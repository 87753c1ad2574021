// The engine checks: the scripts the library runs in pages, run in one
// headless Chromium for the whole suite.
import { after, before } from 'node:test';

import { launchChromium } from './chromium.mjs';
import { credentialCaptureChecks } from './credential_capture.mjs';
import { uiEventScriptChecks } from './ui_event_script.mjs';

const shared = { browser: null };

before(async () => {
  shared.browser = await launchChromium();
});

after(async () => {
  await shared.browser?.close();
});

credentialCaptureChecks(shared);
uiEventScriptChecks(shared);
