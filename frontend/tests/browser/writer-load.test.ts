// The PDF writer is loaded on first use. Here its loads fail until the test lets them through:
// a print then says what went wrong in words a user understands, and the next print loads the
// writer and opens the cheque.
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { useChromium } from './harness';

const WRITER_UNAVAILABLE = 'The print component could not be loaded. Try again; if this keeps happening, restart Vantrel.';

const chromium = useChromium();
let context: BrowserContext;
let page: Page;
let cutOff = true;
const writerRequests: string[] = [];

beforeAll(async () => {
  context = await chromium.browser.newContext({ viewport: { width: 1280, height: 860 } });
  await context.route(/\/assets\/writer[^/]*\.js/, (route) => {
    writerRequests.push(route.request().url());
    return cutOff ? route.abort('connectionreset') : route.continue();
  });
  page = await context.newPage();
  await page.goto(chromium.url + '/');
  await page.getByPlaceholder('Enter Payee Name...').fill('Sri Lanka Telecom');
  await page.getByPlaceholder('0.00').fill('1234.50');
  await page.getByRole('button', { name: 'Print Cheque' }).first().click();
});
afterAll(async () => {
  await context?.close();
});

async function printChequeNow(): Promise<{ state: string | null; message: string }> {
  const dialog = page.getByRole('dialog', { name: 'Print Cheque Preview' });
  await dialog.getByRole('button', { name: 'Print Cheque Now' }).click();
  const line = dialog.getByRole('status');
  await expect.poll(() => line.getAttribute('data-state')).not.toBe('printing');
  return { state: await line.getAttribute('data-state'), message: (await line.innerText()).trim() };
}

test('a print while the writer cannot be loaded says so; the next one loads it and prints', async () => {
  expect(await printChequeNow()).toEqual({ state: 'error', message: WRITER_UNAVAILABLE });
  const failed = writerRequests.length;
  expect(failed).toBeGreaterThan(0);

  cutOff = false;
  const tab = context.waitForEvent('page');
  expect(await printChequeNow()).toEqual({ state: 'success', message: 'PDF opened for printing in browser.' });
  expect((await tab).url()).toMatch(/^blob:/);
  expect(writerRequests.length).toBeGreaterThan(failed);
});
