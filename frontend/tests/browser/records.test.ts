// Two cheques printed from one form in a real browser: each leaf keeps its own record, and
// editing a printed cheque and saving it unchanged leaves it printed, never due again.
import { expect, test } from 'vitest';
import { useWorkspacePage } from './harness';

const workspace = useWorkspacePage();

const stored = () =>
  workspace.page.evaluate(() =>
    (JSON.parse(localStorage.getItem('cheque_desktop_records') ?? '[]') as { payee: string; amount: number; status: string }[]).map(
      (r) => [r.payee, r.amount, r.status],
    ),
  );

async function fill(payee: string, amount: string) {
  await workspace.page.locator('#payee').fill(payee);
  await workspace.page.locator('#amount').fill(amount);
}

/** "Print Cheque", then "Print Cheque Now", whose PDF opens in a tab of its own. */
async function printNow() {
  await workspace.page.getByRole('button', { name: 'Print Cheque', exact: true }).first().click();
  const dialog = workspace.page.getByRole('dialog', { name: 'Print Cheque Preview' });
  const [tab] = await Promise.all([workspace.context.waitForEvent('page'), dialog.getByRole('button', { name: 'Print Cheque Now' }).click()]);
  await tab.close();
  await expect.poll(() => dialog.getByRole('status').innerText()).toBe('PDF opened for printing in browser.');
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  await dialog.waitFor({ state: 'detached' });
}

test('Alpha printed, then Beta printed without Clear: the register holds both as printed', async () => {
  await fill('Alpha Traders', '1000');
  await printNow();
  await fill('Beta Holdings', '2000');
  await printNow();
  expect(await stored()).toEqual([
    ['Beta Holdings', 2000, 'printed'],
    ['Alpha Traders', 1000, 'printed'],
  ]);
});

test('Edit on the printed Beta and "Update Saved Cheque" unchanged: still printed, and nothing is due', async () => {
  await workspace.page.getByRole('button', { name: /^Cheques Register/ }).click();
  const register = workspace.page.getByRole('dialog', { name: 'Cheque Register & Saved Cheques' });
  await register.getByTestId('register-row').filter({ hasText: 'Beta Holdings' }).getByTitle('Load this cheque into editor').click();
  await register.waitFor({ state: 'detached' });
  await workspace.page.getByRole('button', { name: 'Update Saved Cheque' }).click();
  await workspace.page.getByRole('status').filter({ hasText: 'Cheque for "Beta Holdings" updated in Register!' }).waitFor();
  expect(await stored()).toEqual([
    ['Beta Holdings', 2000, 'printed'],
    ['Alpha Traders', 1000, 'printed'],
  ]);
  expect(await workspace.page.getByText(/^Cheque Date Alert/).count()).toBe(0);
});
