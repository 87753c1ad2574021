// live_driver.exe, run in Tavrin's Wine prefix (LIVE_DRIVER names the
// command): its output's lines. A run that fails is told with its exit code
// and its error output, which says what it could not do.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const DRIVER = process.env.LIVE_DRIVER.split(' ');

export async function drive(...args) {
  try {
    const { stdout } = await promisify(execFile)(DRIVER[0], [...DRIVER.slice(1), ...args]);
    return stdout.trim().split(/\r?\n/);
  } catch (error) {
    throw new Error(`live_driver ${args.join(' ')} ended with ${error.code ?? error.signal}: ` +
      `${error.stdout?.trim()} ${error.stderr?.trim()}`);
  }
}
