// The question before a record leaves the register, in a real browser with real key presses: it
// takes the focus on "Cancel", so Enter alone keeps the record, from a register row and from a
// calendar day row alike.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useChromium } from './harness';

const chromium = useChromium();
const QUESTION = { name: 'Delete Cheque Record' } as const;

function printedRecord(): string {
  const d = new Date();
  const today = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  return JSON.stringify([{
    id: 'rec-1', bankId: 'sri-lanka-cts-standard', bankName: 'Standard Sri Lanka CTS (180mm × 90mm)', chequeType: 'account_payee',
    date: today, payee: 'Ceylon Electricity Board', amount: 12500.5, amountInWords: 'Twelve Thousand Five Hundred Rupees and Fifty Cents Only',
    status: 'printed', createdAt: '2026-01-01T00:00:00.000Z', printedAt: '2026-01-01T00:00:00.000Z',
  }]);
}

const bins: Array<[string, (page: Page) => Promise<void>]> = [
  ['a register row', async (page) => {
    await page.getByRole('button', { name: /^Cheques Register/ }).click();
    await page.getByTestId('register-row').getByTitle('Delete record').click();
  }],
  ['a calendar day row', async (page) => {
    await page.getByRole('button', { name: 'Calendar', exact: true }).click();
    await page.getByRole('dialog', { name: 'Cheque Calendar' }).getByTitle('Delete Cheque Record').click();
  }],
];

describe.each(bins)('the bin of %s', (_where, pressBin) => {
  test('asks with the focus on "Cancel": Enter keeps the record', async () => {
    const context = await chromium.browser.newContext({ viewport: { width: 1280, height: 860 } });
    try {
      await context.addInitScript((value) => localStorage.setItem('cheque_desktop_records', value), printedRecord());
      const page = await context.newPage();
      await page.goto(chromium.url + '/');
      await page.locator('#payee').waitFor();
      await pressBin(page);
      const asked = page.getByRole('alertdialog', QUESTION);
      await asked.waitFor();
      expect(await asked.getByTestId('delete-payee').innerText()).toBe('Ceylon Electricity Board');
      expect(await asked.getByTestId('delete-amount').innerText()).toBe('Rs. 12,500.50');
      expect(await asked.getByTestId('delete-status').innerText()).toBe('Printed');
      await expect.poll(() => page.evaluate(() => document.activeElement?.textContent)).toBe('Cancel');
      await page.keyboard.press('Enter');
      await asked.waitFor({ state: 'detached' });
      const ids = await page.evaluate(() => (JSON.parse(localStorage.getItem('cheque_desktop_records') ?? '[]') as { id: string }[]).map((r) => r.id));
      expect(ids).toEqual(['rec-1']);
    } finally {
      await context.close();
    }
  });
});
