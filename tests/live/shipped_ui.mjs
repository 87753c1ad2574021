// What the live checks of the shipped interface page share: input as the X
// server gets it from a user, which of Tavrin's windows has the keyboard,
// and the DevTools session of the shipped page.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { drive } from './driver.mjs';

export const xdotool = (...args) => promisify(execFile)('xdotool', args);
export const typeKeys = (text) => xdotool('type', '--delay', '60', text);
export const pressKeys = (...keys) => xdotool('key', '--delay', '60', ...keys);

// The window that has the keyboard: "interface", "tab" or something else.
export async function keyboardOwner() {
  const [focus] = await drive('focus');
  const [windowClass, top] = focus.split(' ');
  if (windowClass !== 'Chrome_RenderWidgetHostHWND') return focus;
  return Number(top) === 0 ? 'interface' : 'tab';
}

// The shipped interface page's session.
export async function attachShippedPage(devtools) {
  const { sessionId } = await devtools.attach('the shipped interface page',
    (info) => info.url.replace(/[?#].*$/, '').endsWith('/bin/app/src/index.html'));
  return sessionId;
}
