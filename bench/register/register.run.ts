// The register and the calendar with 10,000 stored records, in Debian's chromium, against a plain
// DOM page holding the same records (plain/): the page's first drawing, opening each dialog, search
// keystrokes, filter changes and the CSV export. Run by scripts/bench.sh.
//
// Every interaction is timed inside the page, from the input event's time stamp to the first
// frame painted after it (an animation frame, then a task), so both pages are measured alike and
// the test driver's own latency stays out.
import { existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { DIST_DIR, launchChromium, serveDist } from '../../frontend/tests/browser/harness';
import { median, notBuilt, publish, table } from '../lib/report.mjs';
import { makeRecords } from './records';

const COUNT = 10_000;
const TITLE = `The register and the calendar with ${COUNT.toLocaleString('en-US')} records`;
const REGISTER = '[role=dialog][aria-label="Cheque Register & Saved Cheques"]';
const CALENDAR = '[role=dialog][aria-label="Cheque Calendar"]';
const SEARCH_WORDS = ['keells', '100'];
const ROUNDS = 1;
// Ten thousand full rows can keep the page busy for many seconds at a time.
const PATIENCE_MS = 180_000;

declare global {
  interface Window {
    __bench: { marks: number[]; until: (() => boolean) | null };
  }
}

// Installed before the page's own scripts.
function instrument() {
  const marks: number[] = [];
  window.__bench = { marks, until: null };
  let keyDownAt: number | null = null;
  const finish = (t0: number) => {
    const step = () => {
      const until = window.__bench.until;
      if (until && !until()) {
        requestAnimationFrame(step);
        return;
      }
      setTimeout(() => marks.push(performance.now() - t0), 0);
    };
    requestAnimationFrame(step);
  };
  document.addEventListener('keydown', (e) => (keyDownAt = e.timeStamp), true);
  document.addEventListener('input', (e) => {
    finish(keyDownAt ?? e.timeStamp);
    keyDownAt = null;
  }, true);
  document.addEventListener('click', (e) => finish(e.timeStamp), true);
}

/** Runs one interaction and answers its time in ms; `until` names what must be on screen. */
async function timed(page: Page, action: () => Promise<unknown>, until?: string): Promise<number> {
  await page.evaluate((sel) => {
    window.__bench.until = sel ? () => document.querySelector(sel) !== null : null;
  }, until ?? null);
  const before = await page.evaluate(() => window.__bench.marks.length);
  await action();
  await page.waitForFunction((n) => window.__bench.marks.length > n, before, { timeout: PATIENCE_MS });
  return page.evaluate(() => window.__bench.marks.at(-1)!);
}

/**
 * How many records the register lists. The application draws only the rows in view and counts
 * the whole list in its footer; the plain page, which has no footer, draws every row.
 */
async function shownCount(page: Page): Promise<number> {
  const footer = page.locator(`${REGISTER} footer`);
  if ((await footer.count()) === 0) return page.locator(`${REGISTER} [data-testid=register-row]`).count();
  return Number(/Showing\s+(\d+)\s+cheques/.exec(await footer.innerText())?.[1] ?? NaN);
}

async function searchKeystrokes(page: Page, dialog: string): Promise<number[]> {
  const input = page.locator(`${dialog} input[type=text]`);
  await input.focus();
  const times: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    for (const word of SEARCH_WORDS) {
      for (const ch of word) times.push(await timed(page, () => page.keyboard.press(ch)));
      for (let i = 0; i < word.length; i++) times.push(await timed(page, () => page.keyboard.press('Backspace')));
    }
  }
  if ((await input.inputValue()) !== '') throw new Error('the search box did not empty again');
  return times;
}

async function filterChanges(page: Page, group: string, labels: RegExp[]): Promise<number[]> {
  const times: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    for (const label of labels) {
      times.push(await timed(page, () => page.locator(`${group} button`, { hasText: label }).click()));
    }
  }
  return times;
}

interface Measures {
  load: number;
  openRegister: number;
  registerSearch: number[];
  registerFilter: number[];
  exportCsv: number[];
  openCalendar: number;
  calendarSearch: number[];
  calendarFilter: number[];
}

async function firstDrawing(page: Page): Promise<number> {
  return page.evaluate(async () => {
    const root = document.getElementById('root');
    while (root && root.childElementCount === 0) await new Promise((r) => requestAnimationFrame(r));
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    return performance.now();
  });
}

/** One load, not counted: it warms the browser and the served files. */
async function warmUp(browser: Browser, url: string, stored: string): Promise<void> {
  const context = await browser.newContext();
  try {
    await context.addInitScript((value) => localStorage.setItem('cheque_desktop_records', value), stored);
    const page = await context.newPage();
    await page.goto(url);
    await firstDrawing(page);
  } finally {
    await context.close();
  }
}

async function measure(browser: Browser, url: string, stored: string): Promise<Measures> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 }, acceptDownloads: true });
  context.setDefaultTimeout(PATIENCE_MS);
  try {
    await context.addInitScript((value) => localStorage.setItem('cheque_desktop_records', value), stored);
    await context.addInitScript(instrument);
    const page = await context.newPage();
    await page.goto(url);
    const load = await firstDrawing(page);

    const openRegister = await timed(
      page,
      () => page.locator('button[title="Open Cheque Register & View Saved Cheques"]').click(),
      `${REGISTER} [data-testid=register-row]`,
    );
    const shown = await shownCount(page);
    if (shown !== COUNT) throw new Error(`the register shows ${shown} rows, not ${COUNT}`);
    const registerSearch = await searchKeystrokes(page, REGISTER);
    const registerFilter = await filterChanges(page, `${REGISTER} [role=group][aria-label=Filter]`, [
      /^Due Today/, /^Post-Dated/, /^Printed/, /^Saved/, /^All/,
    ]);
    const exportCsv: number[] = [];
    for (let i = 0; i < 3; i++) {
      const [download, ms] = await Promise.all([
        page.waitForEvent('download'),
        timed(page, () => page.locator(`${REGISTER} button[title="Export Cheque Register to CSV"]`).click()),
      ]);
      exportCsv.push(ms);
      const lines = readFileSync((await download.path())!, 'utf8').split('\n').length;
      if (lines !== COUNT + 1) throw new Error(`the CSV holds ${lines} lines`);
    }
    await page.locator(`${REGISTER} button[aria-label=Close]`).click();

    const openCalendar = await timed(
      page,
      () => page.locator('button[title="Open Cheque Calendar View"]').click(),
      CALENDAR,
    );
    const calendarSearch = await searchKeystrokes(page, CALENDAR);
    const calendarFilter = await filterChanges(page, `${CALENDAR} [role=group][aria-label="Status filter"]`, [
      /^Due\/Saved/, /^Printed/, /^Cleared/, /^All/,
    ]);
    return { load, openRegister, registerSearch, registerFilter, exportCsv, openCalendar, calendarSearch, calendarFilter };
  } finally {
    await context.close();
  }
}

test('register and calendar against a plain list', async () => {
  if (!existsSync(join(DIST_DIR, 'index.html'))) {
    publish('register', notBuilt(TITLE, 'the page is not built (frontend/dist)'));
    return;
  }
  const stored = JSON.stringify(makeRecords(COUNT));
  const app = await serveDist();
  const plain = await serveDist(resolve(__dirname, 'plain'));
  const browser = await launchChromium();
  try {
    await warmUp(browser, app.url, stored);
    await warmUp(browser, plain.url, stored);
    const s = await measure(browser, app.url, stored);
    const b = await measure(browser, plain.url, stored);
    const worst = (v: number[]) => Math.max(...v);
    const row = (measure: string, subject: number, baseline: number, aim?: { text: string; met: boolean }) => ({
      measure, unit: 'ms', subject, baseline, digits: 1, aim,
    });
    const note =
      `Subject: the built page (\`frontend/dist\`) with ${COUNT} records stored under \`cheque_desktop_records\` ` +
      `before it loads. Baseline: a plain DOM page (\`bench/register/plain\`) with the same records, redrawing its ` +
      `list or month grid on each change. Headless Debian chromium, 1280 x 860; times from the input event ` +
      `to the next painted frame, measured in the page.`;
    const keystrokes = s.registerSearch.length;
    publish(
      'register',
      table(`${TITLE}: the register`, note, [
        row('page load to first drawing', s.load, b.load),
        row('open the register (first drawing)', s.openRegister, b.openRegister),
        row(`search keystroke, median of ${keystrokes}`, median(s.registerSearch), median(b.registerSearch),
          { text: '< 50 ms', met: median(s.registerSearch) < 50 }),
        row('search keystroke, worst', worst(s.registerSearch), worst(b.registerSearch)),
        row(`filter change, median of ${s.registerFilter.length}`, median(s.registerFilter), median(b.registerFilter)),
        row('filter change, worst', worst(s.registerFilter), worst(b.registerFilter)),
        row('CSV export, median of 3', median(s.exportCsv), median(b.exportCsv)),
      ]) +
        '\n' +
        table(`${TITLE}: the calendar`, 'As above, in the month calendar (the current month).', [
          row('open the calendar (first drawing)', s.openCalendar, b.openCalendar),
          row(`search keystroke, median of ${s.calendarSearch.length}`, median(s.calendarSearch), median(b.calendarSearch),
            { text: '< 50 ms', met: median(s.calendarSearch) < 50 }),
          row('search keystroke, worst', worst(s.calendarSearch), worst(b.calendarSearch)),
          row(`filter change, median of ${s.calendarFilter.length}`, median(s.calendarFilter), median(b.calendarFilter)),
          row('filter change, worst', worst(s.calendarFilter), worst(b.calendarFilter)),
        ]),
    );
  } finally {
    await browser.close();
    await app.close();
    await plain.close();
  }
});
