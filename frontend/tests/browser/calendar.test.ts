// The month grid in a real browser: a day cell's content is laid out in a box of the cell's own
// size, which its content cannot grow, so the grid must give every row room for the tallest
// content the month shown can hold, keep it while a filter narrows the month, and take no more
// than before in a month where no cell holds two badges.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useChromium } from './harness';
import { cellsOverflowing, worstMonthRecords } from './fixtures/calendar-worst-month.mjs';

const CALENDAR = '[role=dialog][aria-label="Cheque Calendar"]';

function localDate(day: number): string {
  const now = new Date();
  const d = new Date(now.getFullYear(), now.getMonth(), day);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

// The 10th holds a due and a printed cheque (two badges, the tallest cell), the 20th one printed.
function storedRecords(): string {
  const today = new Date();
  const record = (i: number, date: string, status: string) => ({
    id: `rec-${i}`, chequeNumber: String(100000 + i), bankId: 'sri-lanka-cts-standard', bankName: 'Bank of Ceylon',
    chequeType: 'account_payee', date, payee: `Payee ${i}`, amount: 1234.5, amountInWords: '', status,
    createdAt: today.toISOString(),
  });
  // A saved record is due only on or before today: put the two-badge day in the past.
  const dueDay = localDate(Math.min(10, today.getDate()));
  return JSON.stringify([record(1, dueDay, 'saved'), record(2, dueDay, 'printed'), record(3, localDate(20), 'printed')]);
}

interface GridShape {
  rowHeights: number[];
  overflowing: string[];
  smallest: number;
}

function gridShape(): GridShape {
  const cells = [...document.querySelectorAll<HTMLElement>('[role=dialog] [data-date]')];
  const overflowing = cells
    .filter((c) => {
      // Inside the content box's padding, which the box clips at its edge.
      const content = c.firstElementChild as HTMLElement;
      const box = content.getBoundingClientRect();
      const style = getComputedStyle(content);
      return [...content.children].some((e) => {
        const r = e.getBoundingClientRect();
        return r.bottom > box.bottom - parseFloat(style.paddingBottom) + 0.5 || r.right > box.right - parseFloat(style.paddingRight) + 0.5;
      });
    })
    .map((c) => c.dataset.date!);
  const rowHeights = [...new Set(cells.map((c) => Math.round(c.getBoundingClientRect().height * 10) / 10))];
  return { rowHeights, overflowing, smallest: Math.min(...cells.map((c) => c.getBoundingClientRect().height)) };
}

const chromium = useChromium();

async function openCalendar(width: number, height: number, records = storedRecords()): Promise<Page> {
  const context = await chromium.browser.newContext({ viewport: { width, height } });
  await context.addInitScript((value) => localStorage.setItem('cheque_desktop_records', value), records);
  const page = await context.newPage();
  await page.goto(chromium.url + '/');
  await page.getByRole('button', { name: 'Calendar', exact: true }).click();
  await page.locator(`${CALENDAR} [data-testid=cell-badge]`).first().waitFor();
  return page;
}

async function showFilter(page: Page, label: string, badges: number) {
  await page.locator(`${CALENDAR} [role=group][aria-label="Status filter"] button`, { hasText: label }).first().click();
  await page.waitForFunction((n) => document.querySelectorAll('[role=dialog] [data-testid=cell-badge]').length === n, badges);
}

describe('the month grid', () => {
  test.each([
    // A narrow window stacks the side panel under the grid: the rows take the height of their content.
    { width: 900, height: 700, twoBadgeRow: 77 },
    // A wide one puts the panel beside the grid, whose rows then share the panel's height.
    { width: 1280, height: 860, twoBadgeRow: undefined },
  ])('keeps every cell content inside its cell, at $width x $height', async ({ width, height, twoBadgeRow }) => {
    const page = await openCalendar(width, height);
    try {
      const all = await page.evaluate(gridShape);
      expect(all.overflowing).toEqual([]);
      expect(all.rowHeights).toHaveLength(1);
      if (twoBadgeRow) expect(all.rowHeights[0]).toBe(twoBadgeRow);

      // A filter that leaves one badge at most keeps the grid as it is.
      await showFilter(page, 'Printed', 2);
      expect(await page.evaluate(gridShape)).toEqual(all);
      await showFilter(page, 'All', 3);
      expect(await page.evaluate(gridShape)).toEqual(all);

      // A month whose cells hold one badge at most: the rows take what a cell and the grid need at
      // least, as the content alone would make them.
      await page.locator(`${CALENDAR} button[aria-label="Next Month"]`).click();
      await page.waitForFunction(() => document.querySelectorAll('[role=dialog] [data-testid=cell-badge]').length === 0);
      const next = await page.evaluate(gridShape);
      expect(next.rowHeights).toHaveLength(1);
      if (twoBadgeRow) expect(next.rowHeights[0]).toBeLessThan(twoBadgeRow);
      expect(next.smallest).toBeGreaterThanOrEqual(72);
    } finally {
      await page.context().close();
    }
  });
});

describe('the fullest month', () => {
  // Twelve-digit totals and two badges in every cell, four-digit counts on the 1st; next month
  // the post-dated badge, the longest label.
  test.each([
    { width: 1024, height: 680 },
    { width: 1920, height: 1080 },
  ])('shows every cell content whole, at $width x $height', async ({ width, height }) => {
    const page = await openCalendar(width, height, JSON.stringify(worstMonthRecords()));
    try {
      const day = (n: string) => page.locator(`${CALENDAR} [data-date$="-${n}"]`).first();
      expect(await day('02').getByTestId('cell-total').textContent()).toBe('Rs. 999,999,999,999');
      expect(await day('01').getByTestId('cell-badge').allTextContents()).toEqual(['1000 Due', '1000 Printed']);
      const now = await page.evaluate(cellsOverflowing);
      expect(now.overflowing).toEqual([]);
      expect(now.tallest).toBeLessThanOrEqual(now.cellHeight + 0.5);

      await page.locator(`${CALENDAR} button[aria-label="Next Month"]`).click();
      await expect.poll(() => day('01').getByTestId('cell-badge').allTextContents()).toEqual(['1000 Post-Dated']);
      const next = await page.evaluate(cellsOverflowing);
      expect(next.overflowing).toEqual([]);
      expect(next.tallest).toBeLessThanOrEqual(next.cellHeight + 0.5);
    } finally {
      await page.context().close();
    }
  });
});
