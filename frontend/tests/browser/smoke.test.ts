import { expect, test } from 'vitest';
import { useChromium } from './harness';

const chromium = useChromium();

test('the built page mounts its root component', async () => {
  const page = await chromium.browser.newPage();
  await page.goto(chromium.url + '/');
  await expect.poll(() => page.locator('#root').innerText()).not.toBe('');
});
