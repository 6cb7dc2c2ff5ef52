// Words too long for the leaf's two lines at the template's size, printed from "Print Cheque Now"
// in Chromium on both numbering scales: the PDF holds them whole on two lines at a smaller size,
// and the print dialog's preview draws the same lines at that same size.
import { expect, test } from 'vitest';
import { DEFAULT_CALIBRATION } from '../../src/model/constants';
import { readPdf } from '../../src/pdf/testing/readPdf';
import { WORDS_UNITS } from '../../src/preview/layout';
import { STANDARD_LAYOUT as STD } from '../../src/paper/standardLayout';
import { amountToWords } from '../../src/texts/words';
import { useChromium } from './harness';

const chromium = useChromium();

// Indian words of Rs. 1,234,567.89 are short enough for two lines at the template's own size.
test.each([
  ['western', '1234567.89', 'smaller'],
  ['western', '99999999.99', 'smaller'],
  ['indian', '1234567.89', 'own size'],
  ['indian', '99999999.99', 'smaller'],
] as const)('%s scale, Rs. %s: words at the %s', async (scale, amount, size) => {
  const context = await chromium.browser.newContext({ viewport: { width: 1280, height: 860 } });
  try {
    const calibration = JSON.stringify({ ...DEFAULT_CALIBRATION, numberingScale: scale });
    await context.addInitScript((value) => localStorage.setItem('cheque_desktop_calibration', value), calibration);
    const page = await context.newPage();
    await page.goto(chromium.url + '/');
    await page.locator('#payee').fill('Dialog Axiata PLC');
    await page.locator('#amount').fill(amount);
    const words = amountToWords(Number(amount), scale);
    await expect.poll(() => page.locator('#amount-words').inputValue()).toBe(words);

    await page.getByRole('button', { name: 'Print Cheque', exact: true }).first().click();
    const dialog = page.getByRole('dialog', { name: 'Print Cheque Preview' });
    const shown = await dialog.getByTestId('words-text').evaluate((el) => {
      // Layout sizes, not the screen box: the dialog turns the leaf for a date-first feed.
      const leaf = { width: (el.closest('[data-testid="preview-leaf"]') as HTMLElement).offsetWidth };
      const lines = [...el.querySelectorAll('[data-testid="words-line"]')] as HTMLElement[];
      return {
        sizePt: Number(el.getAttribute('data-size-pt')),
        lines: lines.map((l) => l.textContent),
        // The drawn size in leaf-width units, and each row's top, as a share of the leaf's width.
        units: (parseFloat(getComputedStyle(el).fontSize) / leaf.width) * 100,
        tops: lines.map((l) => l.offsetTop / leaf.width),
      };
    });

    const [tab] = await Promise.all([context.waitForEvent('page'), dialog.getByRole('button', { name: 'Print Cheque Now' }).click()]);
    const bytes = await page.evaluate(async (url) => Array.from(new Uint8Array(await (await fetch(url)).arrayBuffer())), tab.url());
    const pdf = await readPdf(new Uint8Array(bytes));
    // The words never print larger than the template's size; the payee and the figures do.
    const printed = pdf.texts.filter((t) => t.font === 'Helvetica' && t.sizePt <= STD.amountInWords.fontSize + 1e-6);

    // On paper: whole, on two lines, both at one size, below the template's where they need it.
    expect(printed.map((t) => t.str).join(' ')).toBe(`** ${words} **`);
    expect(printed).toHaveLength(2);
    expect(new Set(printed.map((t) => t.sizePt)).size).toBe(1);
    if (size === 'smaller') expect(printed[0].sizePt).toBeLessThan(STD.amountInWords.fontSize);
    else expect(printed[0].sizePt).toBeCloseTo(STD.amountInWords.fontSize, 6);
    // On screen: the paper's lines at the paper's size, one line pitch apart as on paper.
    expect(shown.lines).toEqual(printed.map((t) => t.str));
    expect(shown.sizePt).toBeCloseTo(printed[0].sizePt, 6);
    expect(shown.units).toBeCloseTo((WORDS_UNITS * printed[0].sizePt) / STD.amountInWords.fontSize, 3);
    expect(shown.tops[1] - shown.tops[0]).toBeCloseTo((WORDS_UNITS * 1.35) / 100, 3);
    await tab.close();
  } finally {
    await context.close();
  }
});
