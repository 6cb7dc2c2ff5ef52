// How many register records the desktop window's web view can store (its local storage quota),
// measured in the application's own window through WebKitWebDriver: the largest register of
// typical records (records.ts) that the storage takes under `cheque_desktop_records` beside the
// page's other stored values, then, at that size, one more cheque saved through the editor as a
// user saves it. Run by scripts/bench.sh on a private X server:
//   BENCH_APP=build-bench/src/app/vantrel (DISPLAY set)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
// @ts-expect-error the end-to-end fixture is plain JavaScript
import { makeUser, toast } from '../../tests/e2e/fixture.mjs';
// @ts-expect-error as above
import { waitFor } from '../../tests/e2e/webdriver.mjs';
import { MESSAGES } from '../../frontend/src/model/messages';
import { close, start } from '../lib/app.mjs';
import { notBuilt, publish } from '../lib/report.mjs';
import { makeRecords } from './records';

const TITLE = "How many records the web view's storage holds";
const KEY = 'cheque_desktop_records';
// Well past any quota the web view has had (5 MB of text); the search stops below it.
const MOST = 30_000;
const PATIENCE_MS = 180_000;

interface Element {
  click(): Promise<void>;
}
interface Session {
  execute(script: string, ...args: unknown[]): Promise<any>;
  find(css: string): Promise<Element>;
  byText(tag: string, text: string): Promise<Element>;
  typeKeys(text: string): Promise<void>;
  cmd(method: string, path: string, body?: unknown): Promise<any>;
}
interface App {
  session: Session;
}

/** The largest count whose register the page's storage takes, searched in the page itself. */
const LARGEST = `
  const [key, records] = arguments;
  const fits = (n) => {
    try { localStorage.setItem(key, JSON.stringify(records.slice(0, n))); return true; }
    catch (e) { return false; }
  };
  let low = 0, high = records.length;
  if (fits(high)) return { count: high, error: null };
  while (high - low > 1) { const mid = (low + high) >> 1; if (fits(mid)) low = mid; else high = mid; }
  let error = null;
  try { localStorage.setItem(key, JSON.stringify(records.slice(0, high))); } catch (e) { error = e.name + ': ' + e.message; }
  const others = Object.keys(localStorage).filter((k) => k !== key)
    .reduce((sum, k) => sum + k.length + localStorage.getItem(k).length, 0);
  return { count: low, error, others };`;

/**
 * Stores the first `count` records and starts the application afresh on them: the window never
 * leaves its page, so a page that reads them anew is a new start over the same data folder.
 */
async function startWith(app: App, user: unknown, binary: string, records: unknown[], count: number): Promise<App> {
  await app.session.execute('localStorage.setItem(arguments[0], JSON.stringify(arguments[1]));', KEY, records.slice(0, count));
  await close(app);
  const next: App = await start(binary, user, `storage-${count}`);
  await next.session.find('#payee');
  return next;
}

const storedCount = (s: Session) => s.execute('return JSON.parse(localStorage.getItem(arguments[0])).length;', KEY);

/** One cheque saved through the editor, as a user saves it: the toast it gave. */
async function saveOne(s: Session): Promise<string> {
  await (await s.find('#payee')).click();
  await s.typeKeys('Ceylon Electricity Board 41');
  // The payee's suggestions cover the amount box; the amount is typed into it through its focus.
  await s.execute("document.querySelector('#amount').focus();");
  await s.typeKeys('1234567.50');
  await (await s.byText('button', 'Save Cheque to Register')).click();
  const saved = MESSAGES.chequeSaved('Ceylon Electricity Board 41');
  return waitFor('the save\'s toast', async () => {
    for (const text of [MESSAGES.saveFailed, saved]) {
      try {
        await toast(s, text, 50);
        return text;
      } catch {
        // not this one
      }
    }
    return false;
  }, PATIENCE_MS, 20);
}

test('register records the web view stores', async () => {
  const binary = process.env.BENCH_APP;
  if (!binary || !process.env.DISPLAY) {
    publish('storage', notBuilt(TITLE, 'no test-hooks build or no display (BENCH_APP, DISPLAY)'));
    return;
  }
  const records = makeRecords(MOST);
  const lengths = records.map((r) => JSON.stringify(r).length);
  const mean = lengths.reduce((a, b) => a + b, 0) / lengths.length;
  const root = mkdtempSync(join(tmpdir(), 'vantrel-bench-storage.'));
  const user = makeUser(root);
  let app: App = await start(binary, user, 'storage');
  try {
    const { count, error, others } = await app.session.execute(LARGEST, KEY, records);
    expect(count).toBeLessThan(MOST);
    const text = JSON.stringify(records.slice(0, count)).length;

    // A little below the limit a save goes through; at the limit it is refused and the stored
    // register stays as it was.
    const below = count - 20;
    app = await startWith(app, user, binary, records, below);
    const belowToast = await saveOne(app.session);
    const belowAfter = await storedCount(app.session);
    app = await startWith(app, user, binary, records, count);
    const atToast = await saveOne(app.session);
    const atAfter = await storedCount(app.session);
    expect(belowToast).not.toBe(MESSAGES.saveFailed);
    expect(belowAfter).toBe(below + 1);
    expect(atToast).toBe(MESSAGES.saveFailed);
    expect(atAfter).toBe(count);

    const s = app.session;
    const webkit = await s.execute('return navigator.userAgent;');
    const n = (v: number) => v.toLocaleString('en-US');
    const markdown = [
      `### ${TITLE}`,
      '',
      `The application's page in its own window (test-hooks build), a fresh data folder; the application is started anew on each register stored. Records as ` +
        `\`bench/register/records.ts\` makes them for a busy office: payees such as "Ceylon Electricity ` +
        `Board 12", amounts up to Rs. 2,500,000.00 with their words, cheque numbers, the template's name, ` +
        `four in ten saved, four printed, one cleared and one cancelled (all but the saved with a print time). ${n(MOST)} such ` +
        `records average ${mean.toFixed(0)} characters of JSON each (${Math.min(...lengths)} to ` +
        `${Math.max(...lengths)}). The largest register the storage took was searched by halving, ` +
        `writing \`${KEY}\` as the page writes it, beside the page's other stored values ` +
        `(${n(others)} characters). ${webkit}`,
      '',
      '| measure | value |',
      '|---|---:|',
      `| records stored, at most | ${n(count)} |`,
      `| characters of the register at that size | ${n(text)} |`,
      `| the write of one record more | ${error ?? 'accepted'} |`,
      `| a save in the editor with ${n(below)} records stored | "${belowToast}", ${n(belowAfter)} stored |`,
      `| a save in the editor with ${n(count)} records stored | "${atToast}", ${n(atAfter)} stored |`,
      '',
    ].join('\n');
    publish('storage', markdown);
  } finally {
    await close(app);
    rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
});
