// The engine checks: the scripts and pages the library runs in web pages and
// popovers, run in one headless Chromium for the whole suite (the interface
// page's settings have their own: settings.test.mjs).
import { inOneChromium } from './chromium.mjs';
import { credentialCaptureChecks } from './credential_capture.mjs';
import { interfacePageChecks } from './interface_page.mjs';
import { pageContextCollectorChecks } from './page_context_collector.mjs';
import { pageWatcherChecks } from './page_watcher.mjs';
import { popoverPagesChecks } from './popover_pages.mjs';
import { uiEventScriptChecks } from './ui_event_script.mjs';

inOneChromium(credentialCaptureChecks, uiEventScriptChecks, popoverPagesChecks,
              pageContextCollectorChecks, interfacePageChecks, pageWatcherChecks);
