// The workspace's pulsing marks (the header's due badge, the due banner's sign) rest while a
// dialog covers the workspace and pulse again once it closes; a dialog's own marks keep pulsing.
import { beforeAll, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useChromium } from './harness';

const REGISTER = '[role=dialog][aria-label="Cheque Register & Saved Cheques"]';
const CALENDAR = '[role=dialog][aria-label="Cheque Calendar"]';

const chromium = useChromium();
let page: Page;

beforeAll(async () => {
  const context = await chromium.browser.newContext({ viewport: { width: 1280, height: 860 } });
  // One saved cheque dated the first of this month: due, and in the month the calendar opens
  // on, so the header, the banner and both dialogs pulse.
  const now = new Date();
  const first = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-01`;
  const due = {
    id: 'rec-1', chequeNumber: '100001', bankId: 'sri-lanka-cts-standard', bankName: 'Bank of Ceylon',
    chequeType: 'account_payee', date: first, payee: 'Payee 1', amount: 1500, amountInWords: '',
    status: 'saved', createdAt: '2026-01-01T04:30:00.000Z',
  };
  await context.addInitScript((value) => localStorage.setItem('cheque_desktop_records', value), JSON.stringify([due]));
  page = await context.newPage();
  await page.goto(chromium.url + '/');
  await page.getByText('1 Due', { exact: true }).waitFor();
});

/** The animation of every pulsing mark, split into the workspace's and the open dialog's. */
function pulses(): Promise<{ workspace: string[]; dialog: string[] }> {
  return page.evaluate(() => {
    const marks = [...document.querySelectorAll<HTMLElement>('.animate-pulse')];
    const name = (e: Element) => getComputedStyle(e).animationName;
    return {
      workspace: marks.filter((e) => !e.closest('[data-dialog-frame]')).map(name),
      dialog: marks.filter((e) => e.closest('[data-dialog-frame]')).map(name),
    };
  });
}

test.each([
  { dialog: REGISTER, open: 'Open Cheque Register & View Saved Cheques' },
  { dialog: CALENDAR, open: 'Open Cheque Calendar View' },
])('the workspace rests under $dialog and pulses again after it closes', async ({ dialog, open }) => {
  const before = await pulses();
  expect(before.workspace.length).toBeGreaterThanOrEqual(2);
  expect(new Set(before.workspace)).toEqual(new Set(['pulse']));

  await page.locator(`button[title="${open}"]`).click();
  await page.locator(dialog).waitFor();
  const covered = await pulses();
  expect(new Set(covered.workspace)).toEqual(new Set(['none']));
  expect(covered.dialog.length).toBeGreaterThan(0);
  expect(new Set(covered.dialog)).toEqual(new Set(['pulse']));

  await page.locator(`${dialog} button[aria-label=Close]`).click();
  await page.locator(dialog).waitFor({ state: 'detached' });
  expect(await pulses()).toEqual(before);
});
