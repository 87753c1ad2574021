// live_driver.exe, run in Tavrin's Wine prefix (LIVE_DRIVER names the
// command): its output's lines.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const DRIVER = process.env.LIVE_DRIVER.split(' ');

export async function drive(...args) {
  const { stdout } = await promisify(execFile)(DRIVER[0], [...DRIVER.slice(1), ...args]);
  return stdout.trim().split(/\r?\n/);
}
