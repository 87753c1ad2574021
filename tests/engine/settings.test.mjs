// The checks of the shipped interface page's settings, in a headless
// Chromium of their own, run beside the other engine checks.
import { inOneChromium } from './chromium.mjs';
import { settingsDownloadsChecks } from './settings_downloads.mjs';
import { settingsScreensChecks } from './settings_screens.mjs';

inOneChromium(settingsScreensChecks, settingsDownloadsChecks);
