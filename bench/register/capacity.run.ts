// How many register records the desktop window's web view can store (its local storage quota),
// measured in the application's own window through WebKitWebDriver: the limit a save meets, the
// fewest typical records (records.ts) stored under `cheque_desktop_records` with which the write
// of a save is refused, then a cheque saved through the editor, as a user saves it, one record
// below that limit and at it. Run by scripts/bench.sh on a private X server:
//   BENCH_APP=build-bench/src/app/vantrel (DISPLAY set)
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
// @ts-expect-error the end-to-end fixture is plain JavaScript
import { makeUser, startWriteBack, toast } from '../../tests/e2e/fixture.mjs';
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

/**
 * The limit a save meets, searched by halving in the page itself: the fewest records stored
 * (the first `n` of `records`) with which the write of a save is refused. The write is the one a
 * save makes, the register with the cheque just saved (`saved`) before the stored ones, beside the
 * values a save leaves (its payee list among them). `storable`: a register of that many records
 * can itself be stored, so the editor can meet the limit.
 */
const LIMIT = `
  const [key, records] = arguments;
  const saved = JSON.parse(localStorage.getItem(key))[0];
  const write = (n) => localStorage.setItem(key, JSON.stringify([saved, ...records.slice(0, n)]));
  const fits = (n) => { try { write(n); return true; } catch (e) { return false; } };
  let low = 0, high = records.length;
  if (fits(high)) return { limit: null };
  while (high - low > 1) { const mid = (low + high) >> 1; if (fits(mid)) low = mid; else high = mid; }
  let error = null;
  try { write(high); } catch (e) { error = e.name + ': ' + e.message; }
  let storable = true;
  try { localStorage.setItem(key, JSON.stringify(records.slice(0, high))); } catch (e) { storable = false; }
  const others = Object.keys(localStorage).filter((k) => k !== key)
    .reduce((sum, k) => sum + k.length + localStorage.getItem(k).length, 0);
  return { limit: high, error, storable, others, savedLength: JSON.stringify(saved).length };`;

const CALIBRATION = 'cheque_desktop_calibration';

/** The web view's local-storage databases under a data folder. */
function databases(dir: string): string[] {
  const found: string[] = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...databases(path));
    else if (entry.name.endsWith('.localstorage')) found.push(path);
  }
  return found;
}

/**
 * Whether the database holds the register of `length` characters (any, when none is given;
 * stored as UTF-16) and no calibration, as the benchmark left them before a close.
 */
function committed(data: string, length?: number): boolean {
  return databases(data).some((db) => {
    const query = `SELECT (SELECT length(value) FROM ItemTable WHERE key = '${KEY}'), (SELECT count(*) FROM ItemTable WHERE key = '${CALIBRATION}');`;
    const answer = spawnSync('sqlite3', ['-batch', db, query], { encoding: 'utf8' });
    if (answer.status !== 0) return false;
    const [bytes, calibrations] = answer.stdout.trim().split('|');
    return calibrations === '0' && (length === undefined || Number(bytes) === 2 * length);
  });
}

/**
 * Closes the application and starts it afresh over the same data folder, the first `count`
 * records stored when a count is given: the window never leaves its page, so a page that reads
 * them anew is a new start. Answers once the new page's start write-back is done: a value set
 * before it would be overwritten by the register the page loaded. The calibration is taken out
 * before the close so that its return tells that write-back (it is written back as it was).
 */
async function restart(app: App, user: unknown, binary: string, label: string, records?: unknown[], count?: number): Promise<App> {
  const stored: boolean = await app.session.execute(
    `const [key, records, calibration] = arguments;
     if (records) { try { localStorage.setItem(key, JSON.stringify(records)); } catch (e) { return false; } }
     localStorage.removeItem(calibration);
     return true;`,
    KEY,
    records && count !== undefined ? records.slice(0, count) : null,
    CALIBRATION,
  );
  expect(stored).toBe(true);
  // The page hands its writes to the web view's storage process, which commits them to its
  // database a moment later; a window closed before that drops them, and the next start would
  // read the register from before. The close waits for the database to hold what was stored.
  const length = records && count !== undefined ? JSON.stringify(records.slice(0, count)).length : undefined;
  await waitFor('the stored values to reach the data folder', () => committed((user as { data: string }).data, length), PATIENCE_MS);
  await close(app);
  const next: App = await start(binary, user, label);
  await next.session.find('#payee');
  await startWriteBack(next.session);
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
    // One cheque saved on the empty register, as a user saves it: the record and the payee list
    // every later save writes. The search then runs on a new start, as the saves below do.
    await app.session.find('#payee');
    await startWriteBack(app.session);
    const saved = MESSAGES.chequeSaved('Ceylon Electricity Board 41');
    expect(await saveOne(app.session)).toBe(saved);
    expect(await storedCount(app.session)).toBe(1);
    app = await restart(app, user, binary, 'storage-search');
    const { limit: count, error, storable, others, savedLength } = await app.session.execute(LIMIT, KEY, records);
    expect(count).not.toBeNull();
    expect(count).toBeLessThan(MOST);
    expect(storable).toBe(true);
    const text = JSON.stringify(records.slice(0, count)).length;

    // One record below the limit a save goes through; at the limit it is refused and the stored
    // register stays as it was. Each on a new start over the register stored for it.
    const below = count - 1;
    app = await restart(app, user, binary, `storage-${below}`, records, below);
    expect(await storedCount(app.session)).toBe(below);
    const belowToast = await saveOne(app.session);
    const belowAfter = await storedCount(app.session);
    app = await restart(app, user, binary, `storage-${count}`, records, count);
    expect(await storedCount(app.session)).toBe(count);
    const atToast = await saveOne(app.session);
    const atAfter = await storedCount(app.session);
    expect(belowToast).toBe(saved);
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
        `${Math.max(...lengths)}); the cheque a save adds, ${savedLength}. The limit, the fewest records ` +
        `stored with which a save is refused, was searched by halving on a new start, writing ` +
        `\`${KEY}\` as a save writes it (the cheque saved before the stored records), beside the ` +
        `values a save leaves (${n(others)} characters). ${webkit}`,
      '',
      '| measure | value |',
      '|---|---:|',
      `| records stored at which a save is refused | ${n(count)} |`,
      `| characters of the register at that size | ${n(text)} |`,
      `| the write of a save at that size | ${error ?? 'accepted'} |`,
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
