// The register over a long list in a real browser: the list draws only the rows near the
// visible band, yet scrolling reaches every row, the search finds rows far down, and the
// focus stays on a row while it is scrolled out of sight.
import { afterAll, beforeEach, describe, expect, test } from 'vitest';
import type { BrowserContext, Locator, Page } from 'playwright-core';
import { useChromium } from './harness';

const COUNT = 400;
const REGISTER = '[role=dialog][aria-label="Cheque Register & Saved Cheques"]';

// Newest first, one day apart, so the default sort keeps stored order: "Payee 0" first, "Payee 399" last.
function storedRecords(): string {
  const records = Array.from({ length: COUNT }, (_, i) => {
    const day = new Date(Date.UTC(2030, 0, 1) - i * 86_400_000).toISOString().slice(0, 10);
    return {
      id: `rec-${1_800_000_000_000 - i}`,
      chequeNumber: String(500000 + i),
      bankId: 'sri-lanka-cts-standard',
      bankName: i % 2 ? 'Bank of Ceylon' : "People's Bank",
      chequeType: 'account_payee',
      date: day,
      payee: `Payee ${i}`,
      amount: 100 + i,
      amountInWords: '',
      status: 'printed',
      createdAt: '2026-12-01T04:30:00.000Z',
    };
  });
  return JSON.stringify(records);
}

const chromium = useChromium();
let context: BrowserContext;
let page: Page;
let list: Locator;

afterAll(async () => {
  await context?.close();
});

beforeEach(async () => {
  await context?.close();
  context = await chromium.browser.newContext({ viewport: { width: 1280, height: 860 } });
  await context.addInitScript((value) => localStorage.setItem('cheque_desktop_records', value), storedRecords());
  page = await context.newPage();
  await page.goto(chromium.url + '/');
  await page.getByRole('button', { name: /^Cheques Register/ }).click();
  list = page.locator(`${REGISTER} ul`).locator('..');
  await page.locator(`${REGISTER} [data-testid=register-row]`).first().waitFor();
});
const rowOf = (payee: string) =>
  page.locator(`${REGISTER} [data-testid=register-row]`).filter({ has: page.getByText(payee, { exact: true }) });
const footer = () => page.locator(`${REGISTER} footer`).innerText();

/** The row lies wholly inside the list's visible band. */
async function inView(row: Locator): Promise<boolean> {
  const [r, l] = await Promise.all([row.boundingBox(), list.boundingBox()]);
  return !!r && !!l && r.y >= l.y - 1 && r.y + r.height <= l.y + l.height + 1;
}

describe('the register over a long list', () => {
  test('draws a window of rows, and scrolling to the end shows the last row', async () => {
    const drawn = await page.locator(`${REGISTER} [data-testid=register-row]`).count();
    expect(drawn).toBeLessThan(COUNT / 4);
    expect(await footer()).toContain(`Showing ${COUNT} cheques`);
    await list.evaluate((el) => el.scrollTo(0, el.scrollHeight));
    await expect.poll(async () => (await rowOf('Payee 399').count()) === 1 && inView(rowOf('Payee 399'))).toBe(true);
    expect(await rowOf('Payee 0').count()).toBe(0);
    // Back at the top, the first row is there again.
    await list.evaluate((el) => el.scrollTo(0, 0));
    await expect.poll(async () => (await rowOf('Payee 0').count()) === 1 && inView(rowOf('Payee 0'))).toBe(true);
  });

  test('the keyboard scrolls the list to its end', async () => {
    await list.click({ position: { x: 4, y: 4 } });
    await page.keyboard.press('End');
    await expect.poll(async () => (await rowOf('Payee 399').count()) === 1 && inView(rowOf('Payee 399'))).toBe(true);
  });

  test('the search finds a row far down the list', async () => {
    await page.getByPlaceholder('Search payee, bank, cheque #...').fill('payee 387');
    await expect.poll(() => page.locator(`${REGISTER} [data-testid=register-row]`).count()).toBe(1);
    expect(await inView(rowOf('Payee 387'))).toBe(true);
    expect(await footer()).toMatch(/Showing 1 cheque(?!s)/);
  });

  test('a focused row keeps the focus while scrolled out of sight, and Tab walks on to the next row', async () => {
    const edit = rowOf('Payee 0').getByRole('button', { name: /Edit/ });
    await edit.focus();
    await list.evaluate((el) => el.scrollTo(0, el.scrollHeight));
    await expect.poll(() => rowOf('Payee 399').count()).toBe(1);
    expect(await page.evaluate(() => document.activeElement?.closest('li')?.textContent ?? '')).toMatch(/Payee 0(?!\d)/);

    await list.evaluate((el) => el.scrollTo(0, 0));
    // From the last control of the first rows, Tab reaches the rows below the visible band in order.
    for (let i = 0; i < 30; i++) await page.keyboard.press('Tab');
    const payee = await page.evaluate(() => document.activeElement?.closest('li')?.querySelector('.truncate')?.textContent);
    expect(payee).toMatch(/^Payee \d+$/);
    expect(Number(payee!.slice(6))).toBeGreaterThan(5);
    expect(await inView(rowOf(payee!))).toBe(true);
  });
});
