// A stored cheque whose amount the Indian scale cannot word, in a real browser: loaded for
// editing it has no words and cannot be printed, by either Print Cheque button or from the
// register, and says why; real key presses cut the amount down until it has words again.
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { amountToWords } from '../../src/texts';
import { useChromium } from './harness';
import saved from './fixtures/unworded-record.json';

const TOO_LARGE = 'Cannot print: the amount is too large to write in words on the Indian scale (at most Rs. 9,999,999,999.99).';
const REGISTER = (p: Page) => p.getByRole('dialog', { name: 'Cheque Register & Saved Cheques' });
// The stored record without its amount, shared with the desktop window's story.
// Its digits cut down leave an amount whose words keep to the leaf's two lines.
const RECORD = { ...saved, amount: 1_112_000_000_000.25 };

const chromium = useChromium();
let context: BrowserContext;
let page: Page;

beforeAll(async () => {
  context = await chromium.browser.newContext({ viewport: { width: 1280, height: 860 } });
  await context.addInitScript((record) => {
    if (localStorage.getItem('cheque_desktop_records') !== null) return;
    localStorage.setItem('cheque_desktop_records', JSON.stringify([record]));
    // Without the stars, figures of ten digits keep to their box.
    localStorage.setItem('cheque_desktop_calibration', JSON.stringify({ numberingScale: 'indian', addStarProtection: false }));
  }, RECORD);
  page = await context.newPage();
  await page.goto(chromium.url + '/');
  await page.locator('#amount').waitFor();
});
afterAll(async () => {
  await context?.close();
});

const printButtons = () => page.getByRole('button', { name: 'Print Cheque', exact: true });
const buttonStates = () =>
  printButtons().evaluateAll((buttons) =>
    (buttons as HTMLButtonElement[]).map((b) => ({ disabled: b.disabled, title: b.title })),
  );
const amountBox = () => page.locator('#amount').inputValue();

async function openRegister() {
  await page.getByRole('button', { name: /^Cheques Register/ }).click();
  return REGISTER(page);
}

describe('an amount past the words of the Indian scale', () => {
  test('loaded for editing: no words, neither Print Cheque button prints, and both say why', async () => {
    await (await openRegister()).getByTitle('Load this cheque into editor').click();
    await expect.poll(amountBox).toBe('1112000000000.25');
    expect(await page.locator('#amount-words').inputValue()).toBe('');
    expect(await buttonStates()).toEqual([{ disabled: true, title: TOO_LARGE }, { disabled: true, title: TOO_LARGE }]);
    await expect.poll(() => page.locator('#print-refusal').innerText()).toBe(TOO_LARGE);
  });

  test('printed from the register: the dialog prints no cheque and says why', async () => {
    await (await openRegister()).getByTitle('Print this cheque').click();
    const dialog = page.getByRole('dialog', { name: 'Print Cheque Preview' });
    await expect.poll(() => dialog.getByTestId('print-refusal').innerText()).toBe(TOO_LARGE);
    for (const [name, disabled] of [['Print Cheque Now', true], ['Print Dialog', true], ['Test Sheet', false]] as const) {
      expect(await dialog.getByRole('button', { name }).isDisabled(), name).toBe(disabled);
    }
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await dialog.waitFor({ state: 'detached' });
  });

  test('Backspace, Delete, a cut and a deleted selection cut it down until it has words; no digit is added', async () => {
    const box = page.locator('#amount');
    await box.click();
    const steps: string[] = [];
    for (const keys of [['End', 'Backspace'], ['Home', 'Delete'], ['Home', 'Shift+ArrowRight', 'Control+X'], ['Home', 'Shift+ArrowRight', 'Backspace']]) {
      for (const key of keys) await page.keyboard.press(key);
      steps.push(await amountBox());
    }
    expect(steps).toEqual(['1112000000000.2', '112000000000.2', '12000000000.2', '2000000000.2']);
    await page.keyboard.press('Home');
    await page.keyboard.press('9');
    expect(await amountBox()).toBe('2000000000.2');
    await expect.poll(() => page.locator('#amount-words').inputValue()).toBe(amountToWords(2_000_000_000.2, 'indian'));
    expect(await buttonStates()).toEqual([{ disabled: false, title: '' }, { disabled: false, title: '' }]);
    expect(await page.locator('#print-refusal').count()).toBe(0);
  });
});
