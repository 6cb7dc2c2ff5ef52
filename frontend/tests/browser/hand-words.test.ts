// The amount in words in a real browser, with real key presses: a space typed and deleted leaves
// the words following the amount; words typed by hand that no longer follow it are marked in the
// editor, and "Print Cheque Now" asks once, naming both, before it prints them as typed.
import { beforeAll, describe, expect, test } from 'vitest';
import { readPdf } from '../../src/pdf/testing/readPdf';
import { useWorkspacePage } from './harness';

const W2500 = 'Two Thousand Five Hundred Rupees and Zero Cents Only';
const W25000 = 'Twenty Five Thousand Rupees and Zero Cents Only';
const CONFIRM = { name: 'Words Do Not Match the Amount' } as const;

const workspace = useWorkspacePage();

beforeAll(async () => {
  // A name no saved payee matches: no suggestion list over the boxes below.
  await workspace.page.locator('#payee').fill('Dialog Axiata PLC');
});

const words = () => workspace.page.locator('#amount-words').inputValue();
const note = () => workspace.page.locator('#words-mismatch');
const stored = () => workspace.page.evaluate(() => JSON.parse(localStorage.getItem('cheque_desktop_records') ?? '[]') as { amount: number; amountInWords: string }[]);

async function typeAmount(text: string) {
  await workspace.page.locator('#amount').click();
  await workspace.page.keyboard.press('Control+A');
  await workspace.page.keyboard.type(text);
}

async function openPrintDialog() {
  await workspace.page.getByRole('button', { name: 'Print Cheque', exact: true }).first().click();
  return workspace.page.getByRole('dialog', { name: 'Print Cheque Preview' });
}

describe('the amount in words', () => {
  test('a space typed and deleted leaves the words automatic: the next amount rewrites them', async () => {
    await typeAmount('2500');
    await expect.poll(words).toBe(W2500);
    await workspace.page.locator('#amount-words').click();
    await workspace.page.keyboard.press('End');
    await workspace.page.keyboard.press('Space');
    await workspace.page.keyboard.press('Backspace');
    expect(await words()).toBe(W2500);
    expect(await workspace.page.getByRole('button', { name: 'Auto' }).count()).toBe(0);
    await typeAmount('25000');
    await expect.poll(words).toBe(W25000);
    expect(await note().count()).toBe(0);
  });

  test('words typed by hand for another amount are marked beside them', async () => {
    await workspace.page.locator('#amount-words').click();
    await workspace.page.keyboard.press('Control+A');
    await workspace.page.keyboard.type(W2500);
    await expect.poll(() => note().innerText()).toContain('These words were typed by hand and do not follow the amount (Rs. 25,000.00).');
    expect(await note().getByRole('button').innerText()).toBe(`Use the amount's words: ${W25000}`);
  });

  test('"Print Cheque Now" asks once, naming both; Enter goes back and prints nothing', async () => {
    const dialog = await openPrintDialog();
    await dialog.getByRole('button', { name: 'Print Cheque Now' }).click();
    const asked = workspace.page.getByRole('alertdialog', CONFIRM);
    await asked.waitFor();
    expect(await asked.getByTestId('typed-words').innerText()).toBe(W2500);
    expect(await asked.getByTestId('figures').innerText()).toBe('Rs. 25,000.00');
    expect(await asked.getByTestId('own-words').innerText()).toBe(W25000);
    expect(await workspace.page.evaluate(() => document.activeElement?.textContent)).toBe('Go Back');
    await workspace.page.keyboard.press('Enter');
    await asked.waitFor({ state: 'detached' });
    expect(await dialog.getByRole('status').count()).toBe(0);
    expect(await stored()).toEqual([]);
  });

  test('confirmed, the words print as typed and are recorded so', async () => {
    const dialog = workspace.page.getByRole('dialog', { name: 'Print Cheque Preview' });
    await dialog.getByRole('button', { name: 'Print Cheque Now' }).click();
    const asked = workspace.page.getByRole('alertdialog', CONFIRM);
    const [tab] = await Promise.all([workspace.context.waitForEvent('page'), asked.getByRole('button', { name: 'Print Words as Typed' }).click()]);
    const bytes = await workspace.page.evaluate(async (url) => Array.from(new Uint8Array(await (await fetch(url)).arrayBuffer())), tab.url());
    await tab.close();
    const printed = (await readPdf(new Uint8Array(bytes))).texts.map((t) => t.str).join(' ');
    expect(printed).toContain('** Two Thousand Five Hundred Rupees and Zero');
    expect(printed).toContain('** 25,000.00 **');
    expect(printed).not.toContain('Twenty Five Thousand');
    await expect.poll(stored).toMatchObject([{ amount: 25000, amountInWords: W2500 }]);
    await dialog.getByRole('button', { name: 'Cancel' }).click();
  });

  test('the amount\'s own words are one press away, and then print without a question', async () => {
    await note().getByRole('button').click();
    expect(await words()).toBe(W25000);
    expect(await note().count()).toBe(0);
    const dialog = await openPrintDialog();
    const [tab] = await Promise.all([workspace.context.waitForEvent('page'), dialog.getByRole('button', { name: 'Print Cheque Now' }).click()]);
    await tab.close();
    expect(await workspace.page.getByRole('alertdialog', CONFIRM).count()).toBe(0);
  });
});
