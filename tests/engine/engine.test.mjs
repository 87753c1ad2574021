// The engine checks: the scripts and pages the library runs in web pages and
// popovers, run in one headless Chromium for the whole suite.
import { after, before } from 'node:test';

import { launchChromium } from './chromium.mjs';
import { credentialCaptureChecks } from './credential_capture.mjs';
import { interfacePageChecks } from './interface_page.mjs';
import { pageContextCollectorChecks } from './page_context_collector.mjs';
import { popoverPagesChecks } from './popover_pages.mjs';
import { settingsScreensChecks } from './settings_screens.mjs';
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
popoverPagesChecks(shared);
pageContextCollectorChecks(shared);
interfacePageChecks(shared);
settingsScreensChecks(shared);
