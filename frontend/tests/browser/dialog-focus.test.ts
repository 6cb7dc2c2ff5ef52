// The keyboard under each dialog, with real key presses: the dialog takes the focus when it opens,
// Tab and Shift+Tab go round its own controls one by one and never reach the workspace behind
// (header, banner, editor), and closing it gives the focus back to the control that opened it.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useChromium } from './harness';
import { DIALOGS, focusInPanel, focusOpener, openerHasFocus, reachWorkspace } from './fixtures/dialog-focus.mjs';

const chromium = useChromium();

type Dialog = (typeof DIALOGS)[number];

// A due cheque, so that the banner and its button are there to be missed.
function storedRecords(): string {
  const d = new Date();
  const today = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  return JSON.stringify([{
    id: 'rec-1', chequeNumber: '100001', bankId: 'sri-lanka-cts-standard', bankName: 'Bank of Ceylon', chequeType: 'account_payee',
    date: today, payee: 'Payee', amount: 1500, amountInWords: '', status: 'saved', createdAt: '2026-01-01T00:00:00.000Z',
  }]);
}

/** The workspace at the window's smallest size, with `records` stored, for `body`. */
async function withWorkspace(records: string | null, body: (page: Page) => Promise<void>) {
  const context = await chromium.browser.newContext({ viewport: { width: 1024, height: 680 } });
  try {
    if (records) await context.addInitScript((value) => localStorage.setItem('cheque_desktop_records', value), records);
    const page = await context.newPage();
    await page.goto(chromium.url + '/');
    await page.locator('#payee').waitFor();
    await body(page);
  } finally {
    await context.close();
  }
}

async function openByKeyboard(page: Page, d: Dialog) {
  const parent = DIALOGS.find((p) => p.name === d.inside);
  if (parent) await openByKeyboard(page, parent);
  expect(await page.evaluate(focusOpener, d.opener), `the opener of the ${d.name} takes the focus`).toBe(true);
  await page.keyboard.press('Enter');
  await page.locator(d.panel).waitFor();
}

describe.each(DIALOGS)('the $name', (d) => {
  test('keeps the keyboard while open and gives the focus back when it closes', () => withWorkspace(storedRecords(), async (page) => {
    if (d.cheque) {
      await page.fill('#payee', 'Ceylon Electricity Board');
      await page.fill('#amount', '1500');
    }
    await openByKeyboard(page, d);

    let at = await page.evaluate(focusInPanel, d.panel);
    expect(at.inside, `on opening the focus is on ${at.at}`).toBe(true);
    const n = at.stops;
    expect(n).toBeGreaterThan(1);
    // Round the dialog and past its end, forwards, then backwards.
    for (const [key, step] of [['Tab', 1], ['Shift+Tab', -1]] as const) {
      for (let i = 1; i <= n + 2; i++) {
        const expected = at.index < 0 ? (step > 0 ? 0 : n - 1) : (at.index + step + n) % n;
        await page.keyboard.press(key);
        at = await page.evaluate(focusInPanel, d.panel);
        expect(at.inside, `after ${key} ${i} of ${n + 2} the focus is on ${at.at}`).toBe(true);
        expect(at.index, `after ${key} ${i} of ${n + 2}`).toBe(expected);
      }
    }

    // Not even a script's focus reaches the covered workspace: it is inert.
    expect(await page.evaluate(reachWorkspace)).toEqual([]);
    expect((await page.evaluate(focusInPanel, d.panel)).inside).toBe(true);

    await page.locator(`${d.panel} button[aria-label=Close]`).first().focus();
    await page.keyboard.press('Enter');
    await page.locator(d.panel).waitFor({ state: 'detached' });
    expect(await page.evaluate(openerHasFocus, d.opener), 'the opener holds the focus again').toBe(true);
  }));
});

describe('a hand-over from one dialog to another', () => {
  test('the calendar\'s "List View" gives the register the focus, and closing the register gives it back to the calendar\'s opener', () => withWorkspace(null, async (page) => {
    const [calendar, register] = ['calendar', 'register'].map((name) => DIALOGS.find((d) => d.name === name)!);
    await openByKeyboard(page, calendar);
    await page.locator(`${calendar.panel} button[title="Switch to Cheque Register List Table"]`).focus();
    await page.keyboard.press('Enter');
    await page.locator(register.panel).waitFor();
    expect((await page.evaluate(focusInPanel, register.panel)).inside).toBe(true);
    await page.keyboard.press('Shift+Tab');
    expect((await page.evaluate(focusInPanel, register.panel)).inside).toBe(true);
    await page.locator(`${register.panel} button[aria-label=Close]`).first().focus();
    await page.keyboard.press('Enter');
    await page.locator(register.panel).waitFor({ state: 'detached' });
    expect(await page.evaluate(openerHasFocus, calendar.opener)).toBe(true);
  }));
});

describe('a press on a spot of a dialog that takes no focus', () => {
  test('Tab goes on from that spot, and Shift+Tab from before the first control goes round to the last', () => withWorkspace(null, async (page) => {
    const calendar = DIALOGS.find((d) => d.name === 'calendar')!;
    await openByKeyboard(page, calendar);
    const focused = () => page.evaluate(() => document.activeElement?.getAttribute('title') ?? document.activeElement?.textContent?.trim());

    await page.getByTestId('month-label').click();
    await page.keyboard.press('Tab');
    expect(await focused()).toBe('Next Month');

    await page.locator(calendar.panel).getByText('Cheque Calendar', { exact: true }).click();
    await page.keyboard.press('Shift+Tab');
    const at = await page.evaluate(focusInPanel, calendar.panel);
    expect(at.inside, at.at).toBe(true);
    expect(at.index).toBe(at.stops - 1);
  }));
});
