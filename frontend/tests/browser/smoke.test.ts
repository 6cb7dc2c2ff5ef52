import { afterAll, beforeAll, expect, test } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchChromium, serveDist } from './harness';

let browser: Browser;
let server: Awaited<ReturnType<typeof serveDist>>;

beforeAll(async () => {
  server = await serveDist();
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
  await server?.close();
});

test('the built page mounts its root component', async () => {
  const page = await browser.newPage();
  await page.goto(server.url + '/');
  await expect.poll(() => page.locator('#root').innerText()).not.toBe('');
});
