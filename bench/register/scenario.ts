// The register and calendar scenario with 10,000 stored records, the same in every engine: the
// page's first drawing, opening each dialog, search keystrokes, filter changes and the CSV
// export, on the application's page and on the plain DOM page (plain/) alike. An engine brings
// a `PageDriver`; register.run.ts drives Debian's chromium, webkit.run.ts the desktop's web view.
//
// Every interaction is timed inside the page, from the input event's time stamp to the first
// frame painted after it (an animation frame, then a task), so both pages are measured alike and
// the driver's own latency stays out.
import { median, table } from '../lib/report.mjs';

// Smaller in the test command's smoke run, which checks that every row is reported.
export const COUNT = Number(process.env.BENCH_RECORDS ?? 10_000);
export const TITLE = `The register and the calendar with ${COUNT.toLocaleString('en-US')} records`;
export const REGISTER = '[role=dialog][aria-label="Cheque Register & Saved Cheques"]';
export const CALENDAR = '[role=dialog][aria-label="Cheque Calendar"]';
const SEARCH_WORDS = ['keells', '100'];

export interface PageDriver {
  /** Runs `fn` in the page with `args` and answers its (awaited) result. */
  evaluate<A extends unknown[], R>(fn: (...args: A) => R, ...args: A): Promise<Awaited<R>>;
  /** Waits until `fn` answers true in the page. */
  waitUntil<A extends unknown[]>(fn: (...args: A) => boolean, ...args: A): Promise<void>;
  focus(css: string): Promise<void>;
  /** One key press: a character, or 'Backspace'. */
  press(key: string): Promise<void>;
  /** Clicks the element `css` (the first button holding `text`, when given) as a user would. */
  click(css: string, text?: RegExp): Promise<void>;
  /** Runs `click` and answers the text of the file it downloaded. */
  download(click: () => Promise<unknown>): Promise<string>;
}

declare global {
  interface Window {
    __bench: { marks: number[]; until: (() => boolean) | null };
  }
}

/** The page's listeners that time each input; installed before the first interaction. */
export function instrument() {
  if (window.__bench) return;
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
  // Only the user's own events start a time: the page's clicks of its own (the CSV export
  // clicks a temporary link) come later and would cut the time short.
  document.addEventListener('keydown', (e) => e.isTrusted && (keyDownAt = e.timeStamp), true);
  document.addEventListener('input', (e) => {
    if (!e.isTrusted) return;
    finish(keyDownAt ?? e.timeStamp);
    keyDownAt = null;
  }, true);
  document.addEventListener('click', (e) => e.isTrusted && finish(e.timeStamp), true);
}

/** Milliseconds since the page's navigation began, once #root has content and two frames passed. */
export async function firstDrawing(): Promise<number> {
  const root = document.getElementById('root');
  while (root && root.childElementCount === 0) await new Promise((r) => requestAnimationFrame(r));
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  return performance.now();
}

/** Runs one interaction and answers its time in ms; `until` names what must be on screen. */
async function timed(page: PageDriver, action: () => Promise<unknown>, until?: string): Promise<number> {
  const before = await page.evaluate((sel: string | null) => {
    window.__bench.until = sel ? () => document.querySelector(sel) !== null : null;
    return window.__bench.marks.length;
  }, until ?? null);
  await action();
  await page.waitUntil((n: number) => window.__bench.marks.length > n, before);
  return page.evaluate(() => window.__bench.marks.at(-1)!);
}

/**
 * How many records the register lists. The application draws only the rows in view and counts
 * the whole list in its footer; the plain page, which has no footer, draws every row.
 */
function shownCount(register: string): number {
  const footer = document.querySelector(`${register} footer`) as HTMLElement | null;
  if (!footer) return document.querySelectorAll(`${register} [data-testid=register-row]`).length;
  return Number(/Showing\s+(\d+)\s+cheques/.exec(footer.innerText)?.[1] ?? NaN);
}

async function searchKeystrokes(page: PageDriver, dialog: string): Promise<number[]> {
  const input = `${dialog} input[type=text]`;
  await page.focus(input);
  const times: number[] = [];
  for (const word of SEARCH_WORDS) {
    for (const ch of word) times.push(await timed(page, () => page.press(ch)));
    for (let i = 0; i < word.length; i++) times.push(await timed(page, () => page.press('Backspace')));
  }
  const left = await page.evaluate((css: string) => (document.querySelector(css) as HTMLInputElement).value, input);
  if (left !== '') throw new Error('the search box did not empty again');
  return times;
}

/** Goes round the filters (ending on All) this many times: a median of a few clicks is mostly noise. */
const FILTER_ROUNDS = 3;

async function filterChanges(page: PageDriver, group: string, labels: RegExp[]): Promise<number[]> {
  const times: number[] = [];
  for (let round = 0; round < FILTER_ROUNDS; round++) {
    for (const label of labels) times.push(await timed(page, () => page.click(`${group} button`, label)));
  }
  return times;
}

export interface Measures {
  load: number;
  openRegister: number;
  registerSearch: number[];
  registerFilter: number[];
  exportCsv: number[];
  openCalendar: number;
  calendarSearch: number[];
  calendarFilter: number[];
}

/** The whole scenario on a page that has just loaded with the records stored. */
export async function measure(page: PageDriver): Promise<Measures> {
  const load = await page.evaluate(firstDrawing);
  await page.evaluate(instrument);

  const openRegister = await timed(
    page,
    () => page.click('button[title="Open Cheque Register & View Saved Cheques"]'),
    `${REGISTER} [data-testid=register-row]`,
  );
  const shown = await page.evaluate(shownCount, REGISTER);
  if (shown !== COUNT) throw new Error(`the register shows ${shown} rows, not ${COUNT}`);
  const registerSearch = await searchKeystrokes(page, REGISTER);
  const registerFilter = await filterChanges(page, `${REGISTER} [role=group][aria-label=Filter]`, [
    /^Due Today/, /^Post-Dated/, /^Printed/, /^Saved/, /^All/,
  ]);
  const exportCsv: number[] = [];
  for (let i = 0; i < 3; i++) {
    let ms = 0;
    const text = await page.download(async () => {
      ms = await timed(page, () => page.click(`${REGISTER} button[title="Export Cheque Register to CSV"]`));
    });
    exportCsv.push(ms);
    const lines = text.split('\n').length;
    if (lines !== COUNT + 1) throw new Error(`the CSV holds ${lines} lines`);
  }
  await page.click(`${REGISTER} button[aria-label=Close]`);

  const openCalendar = await timed(page, () => page.click('button[title="Open Cheque Calendar View"]'), CALENDAR);
  const calendarSearch = await searchKeystrokes(page, CALENDAR);
  const calendarFilter = await filterChanges(page, `${CALENDAR} [role=group][aria-label="Status filter"]`, [
    /^Due\/Saved/, /^Printed/, /^Cleared/, /^All/,
  ]);
  return { load, openRegister, registerSearch, registerFilter, exportCsv, openCalendar, calendarSearch, calendarFilter };
}

/**
 * Each page is measured this many times, the two pages in turn (subject, baseline, subject, ...):
 * one pass of each gave the plain page's calendar filter change 16.5, 29 and 39.5 ms in the web
 * view in three runs of the same build, the drift of the whole process between passes.
 */
export const PASSES = Number(process.env.BENCH_PASSES ?? 2);

/** The passes of one page as one: every interaction's times together, each single time a median. */
export function pooled(passes: Measures[]): Measures {
  const all = (key: keyof Measures) => passes.flatMap((p) => p[key] as number[]);
  const one = (key: keyof Measures) => median(passes.map((p) => p[key] as number));
  return {
    load: one('load'),
    openRegister: one('openRegister'),
    registerSearch: all('registerSearch'),
    registerFilter: all('registerFilter'),
    exportCsv: all('exportCsv'),
    openCalendar: one('openCalendar'),
    calendarSearch: all('calendarSearch'),
    calendarFilter: all('calendarFilter'),
  };
}

const worst = (v: number[]) => Math.max(...v);
// Aims on the subject's own time and on its ratio to the plain page in the same run.
const atMost = (s: number, b: number, times: number, ms?: number) => {
  const parts = [`<= ${times.toFixed(1)}x`, ...(ms ? [`< ${ms} ms`] : [])];
  return { text: parts.join(', '), met: s <= b * times && (ms === undefined || s < ms) };
};
const under = (s: number, ms: number) => ({ text: `< ${ms} ms`, met: s < ms });

/** Both tables (register, calendar) for one engine, with the aims filled. */
export function report(engine: string, note: string, s: Measures, b: Measures): string {
  const row = (measure: string, subject: number, baseline: number, aim?: { text: string; met: boolean }) => ({
    measure, unit: 'ms', subject, baseline, digits: 1, aim,
  });
  const med = (key: keyof Measures) => [median(s[key] as number[]), median(b[key] as number[])] as const;
  const [rs, rb] = med('registerSearch');
  const [rf, rfb] = med('registerFilter');
  const [cs, cb] = med('calendarSearch');
  const [cf, cfb] = med('calendarFilter');
  const [csv, csvb] = med('exportCsv');
  return (
    table(`${TITLE}: the register, ${engine}`, note, [
      row('page load to first drawing', s.load, b.load),
      row('open the register (first drawing)', s.openRegister, b.openRegister, under(s.openRegister, 300)),
      row(`search keystroke, median of ${s.registerSearch.length}`, rs, rb, atMost(rs, rb, 1, 50)),
      row('search keystroke, worst', worst(s.registerSearch), worst(b.registerSearch)),
      row(`filter change, median of ${s.registerFilter.length}`, rf, rfb, atMost(rf, rfb, 1, 50)),
      row('filter change, worst', worst(s.registerFilter), worst(b.registerFilter)),
      row(`CSV export, median of ${s.exportCsv.length}`, csv, csvb, atMost(csv, csvb, 1.5)),
    ]) +
    '\n' +
    table(`${TITLE}: the calendar, ${engine}`, 'As above, in the month calendar (the current month).', [
      row('open the calendar (first drawing)', s.openCalendar, b.openCalendar, under(s.openCalendar, 300)),
      row(`search keystroke, median of ${s.calendarSearch.length}`, cs, cb, atMost(cs, cb, 1, 50)),
      row('search keystroke, worst', worst(s.calendarSearch), worst(b.calendarSearch)),
      row(`filter change, median of ${s.calendarFilter.length}`, cf, cfb, atMost(cf, cfb, 1, 50)),
      row('filter change, worst', worst(s.calendarFilter), worst(b.calendarFilter)),
    ])
  );
}
