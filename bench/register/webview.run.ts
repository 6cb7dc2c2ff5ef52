// The register and calendar scenario (scenario.ts) in the desktop's own web view: the test-hooks
// build of the application driven through WebKitWebDriver. The window never leaves its page, so
// each pass is a fresh start over the same data folder: the application's page as it comes up,
// then, in another start, the plain DOM page (plain/) in a frame of its own over it, a page of
// the application's origin that reads the same stored records. Run by scripts/bench.sh on a
// private X server: BENCH_APP=build-bench/src/app/vantrel (DISPLAY set).
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
// @ts-expect-error the end-to-end fixture is plain JavaScript
import { makeUser } from '../../tests/e2e/fixture.mjs';
// @ts-expect-error as above
import { waitFor } from '../../tests/e2e/webdriver.mjs';
import { close, start } from '../lib/app.mjs';
import { median, notBuilt, publish } from '../lib/report.mjs';
import { makeRecords } from './records';
import { COUNT, firstDrawing, measure, PASSES, pooled, report, TITLE, type Measures, type PageDriver } from './scenario';

const PATIENCE_MS = 180_000;
const FRAME_MS = 16.7;
const BACKSPACE = '\uE003';
// The WebDriver name of an element reference.
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

interface Session {
  execute(script: string, ...args: unknown[]): Promise<any>;
  findAll(css: string): Promise<Array<{ id: string; click(): Promise<void> }>>;
  typeKeys(text: string): Promise<void>;
  cmd(method: string, path: string, body?: unknown): Promise<any>;
}

function driver(s: Session, log: () => string): PageDriver {
  const evaluate = (fn: (...a: any[]) => unknown, ...args: unknown[]) =>
    s.execute(`return (${fn.toString()})(...arguments);`, ...args);
  return {
    evaluate: evaluate as PageDriver['evaluate'],
    waitUntil: async (fn, ...args) => {
      await waitFor('the page', async () => (await evaluate(fn, ...args)) === true, PATIENCE_MS, 10);
    },
    focus: (css) => s.execute('document.querySelector(arguments[0]).focus();', css),
    press: (key) => s.typeKeys(key === 'Backspace' ? BACKSPACE : key),
    click: async (css, text) => {
      // The element is marked in the page, found by the mark, and clicked through the driver.
      const marked = await s.execute(
        `const [css, source] = arguments;
         const re = source === null ? null : new RegExp(source);
         const el = [...document.querySelectorAll(css)].find((e) => !re || re.test(e.textContent.trim()));
         if (!el) return false;
         el.setAttribute('data-bench-target', '');
         return true;`,
        css, text ? text.source : null,
      );
      if (!marked) throw new Error(`no ${css} ${text ?? ''}`);
      const [target] = await s.findAll('[data-bench-target]');
      await s.execute(`document.querySelector('[data-bench-target]').removeAttribute('data-bench-target');`);
      await target.click();
    },
    download: async (click) => {
      const saved = () => [...log().matchAll(/download saved to (.+?)(?: \(\d+ bytes\))?$/gm)].map((m) => m[1]);
      const before = saved().length;
      await click();
      const path = await waitFor('the download', async () => saved()[before], PATIENCE_MS, 20);
      return readFileSync(path, 'utf8');
    },
  };
}

/**
 * The plain page in a frame of its own over the whole window, loaded from a blob of the
 * application's origin; the driver then works in the frame.
 */
// The plain page's script runs as the driver's own script in the frame: the page's content policy,
// which the frame inherits, refuses an inline one.
async function openPlainFrame(s: Session, html: string, script: string) {
  await s.execute(
    `const frame = document.createElement('iframe');
     frame.setAttribute('data-bench-plain', '');
     frame.style.cssText = 'position:fixed;inset:0;width:100%;height:100%;border:0;z-index:2147483647;background:#1e1e24';
     frame.src = URL.createObjectURL(new Blob([arguments[0]], { type: 'text/html' }));
     document.body.append(frame);`,
    html,
  );
  await waitFor('the plain page', async () =>
    (await s.execute(`return document.querySelector('[data-bench-plain]').contentDocument?.title ?? '';`)) === 'plain register',
    PATIENCE_MS);
  const [frame] = await s.findAll('[data-bench-plain]');
  await s.cmd('POST', '/frame', { id: { [ELEMENT]: frame.id } });
  await s.execute(script);
}

const PLAIN = resolve(__dirname, 'plain');
const plainDocument = () => readFileSync(join(PLAIN, 'index.html'), 'utf8').replace('<script src="plain.js"></script>', '');
const plainScript = () => readFileSync(join(PLAIN, 'plain.js'), 'utf8');

test('register and calendar against a plain list, in the web view', async () => {
  const binary = process.env.BENCH_APP;
  if (!binary || !process.env.DISPLAY) {
    publish('webview', notBuilt(`${TITLE}: the web view`, 'no test-hooks build or no display (BENCH_APP, DISPLAY)'));
    return;
  }
  const root = mkdtempSync(join(tmpdir(), 'vantrel-bench-webview.'));
  const user = makeUser(root);
  let webkit = '';
  try {
    // The records are stored once; every later start reads them from the data folder.
    const first = await start(binary, user, 'webview-store');
    await first.session.execute('localStorage.setItem("cheque_desktop_records", arguments[0]);', JSON.stringify(makeRecords(COUNT)));
    await close(first);
    // One pass: a start, the page (the plain one in its frame once the application's has drawn),
    // and the scenario on it unless `counted` is false.
    const pass = async (label: string, plain: boolean, counted = true) => {
      const app = await start(binary, user, label);
      try {
        const s: Session = app.session;
        const page = driver(s, app.log);
        webkit = await s.execute('return navigator.userAgent;');
        if (plain) {
          await page.evaluate(firstDrawing);
          await openPlainFrame(s, plainDocument(), plainScript());
        }
        return counted ? await measure(page) : await page.evaluate(firstDrawing);
      } finally {
        await close(app);
      }
    };
    // One load of each, not counted, as in the browser's run.
    await pass('webview-warm-subject', false, false);
    await pass('webview-warm-baseline', true, false);
    const [subject, baseline]: Measures[][] = [[], []];
    for (let i = 0; i < PASSES; i++) {
      subject.push((await pass(`webview-subject-${i}`, false)) as Measures);
      baseline.push((await pass(`webview-baseline-${i}`, true)) as Measures);
    }
    const note =
      `Subject: the application's page in its own window (test-hooks build, WebKitGTK, compositing on the CPU), ` +
      `${COUNT} records stored under \`cheque_desktop_records\` before it starts. Baseline: the plain DOM page ` +
      `(\`bench/register/plain\`) in a frame of its own over the whole window, a page of the application's origin, ` +
      `in another start. Driven through WebKitWebDriver under Xvfb, 1280 x 860; times from the input event to the ` +
      `next painted frame, measured in the page; a fresh start for each of ${PASSES} passes of each page in turn, ` +
      `after one load of each not counted, pooled (a single time: the median of the passes). ${webkit}`;
    // The aim beyond the tables: a keystroke's answer within one frame at 60 Hz.
    const [s, b] = [pooled(subject), pooled(baseline)];
    const keys = [median(s.registerSearch), median(s.calendarSearch)];
    const frame =
      ` One frame at 60 Hz is ${FRAME_MS} ms: the median search keystroke took ${keys[0].toFixed(1)} ms in the register and ` +
      `${keys[1].toFixed(1)} ms in the calendar, so the one-frame aim is ${keys.every((k) => k <= FRAME_MS) ? 'met' : 'not met'}.`;
    publish('webview', report('WebKitGTK web view', note + frame, s, b));
  } finally {
    rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
});
