// The application as the web-view benchmarks start it: a test-hooks build under WebKitWebDriver
// for a private user (tests/e2e/fixture.mjs), closed through its window, as a user closes it, so
// that what the page stored is in its data folder for the next start.
import { existsSync } from 'node:fs';
import { launch } from '../../tests/e2e/fixture.mjs';
import { waitFor } from '../../tests/e2e/webdriver.mjs';

const PATIENCE_MS = 180_000;

/** Starts the application for `user` and answers the fixture's handle. */
export function start(binary, user, label) {
  return launch({ app: binary }, user, label);
}

/** Closes the window (the application ends with it), then stops the driver. */
export async function close(app) {
  try {
    await app.session.cmd('DELETE', '/window');
  } catch {
    // the answer may not come once the window has gone
  }
  await waitFor('the application to end', () => existsSync(app.files.exit), PATIENCE_MS);
  await app.stop();
}
