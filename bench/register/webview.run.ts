// The register and calendar scenario (scenario.ts) in the desktop's own web view: the test-hooks
// build of the application driven through WebKitWebDriver, first on its own page, then, in the
// same view, on the plain DOM page (plain/) opened as a page of the application's origin, so
// both read the same stored records. Run by scripts/bench.sh on a private X server:
//   BENCH_APP=build-bench/src/app/vantrel (DISPLAY set)
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
// @ts-expect-error the end-to-end fixture is plain JavaScript
import { launch, makeUser } from '../../tests/e2e/fixture.mjs';
// @ts-expect-error as above
import { waitFor } from '../../tests/e2e/webdriver.mjs';
import { notBuilt, publish } from '../lib/report.mjs';
import { makeRecords } from './records';
import { COUNT, firstDrawing, measure, PASSES, pooled, report, TITLE, type Measures, type PageDriver } from './scenario';

const PATIENCE_MS = 180_000;
const PAGE = 'vantrel://localhost/';
const BACKSPACE = '\uE003';

interface Session {
  execute(script: string, ...args: unknown[]): Promise<any>;
  findAll(css: string): Promise<Array<{ click(): Promise<void> }>>;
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

/** Opens `url` in the view and waits until its document is there. */
async function open(s: Session, url: string) {
  await s.cmd('POST', '/url', { url });
}

/** The plain page as one document of the application's origin, opened from the page shown now. */
async function openPlain(s: Session, html: string) {
  await s.execute(
    `location.href = URL.createObjectURL(new Blob([arguments[0]], { type: 'text/html' }));`,
    html,
  );
  await waitFor('the plain page', async () => (await s.execute('return document.title;')) === 'plain register', PATIENCE_MS);
}

function plainDocument(): string {
  const dir = resolve(__dirname, 'plain');
  const script = readFileSync(join(dir, 'plain.js'), 'utf8');
  return readFileSync(join(dir, 'index.html'), 'utf8').replace('<script src="plain.js"></script>', () => `<script>${script}</script>`);
}

test('register and calendar against a plain list, in the web view', async () => {
  const binary = process.env.BENCH_APP;
  if (!binary || !process.env.DISPLAY) {
    publish('webview', notBuilt(`${TITLE}: the web view`, 'no test-hooks build or no display (BENCH_APP, DISPLAY)'));
    return;
  }
  const root = mkdtempSync(join(tmpdir(), 'vantrel-bench-webview.'));
  const app = await launch({ app: binary }, makeUser(root), 'webview');
  try {
    const s: Session = app.session;
    await s.execute('localStorage.setItem("cheque_desktop_records", arguments[0]);', JSON.stringify(makeRecords(COUNT)));
    const page = driver(s, app.log);
    // One load of each, not counted, as in the browser's run.
    await open(s, PAGE);
    await page.evaluate(firstDrawing);
    await openPlain(s, plainDocument());
    await page.evaluate(firstDrawing);
    const [subject, baseline]: Measures[][] = [[], []];
    for (let pass = 0; pass < PASSES; pass++) {
      await open(s, PAGE);
      subject.push(await measure(page));
      await openPlain(s, plainDocument());
      baseline.push(await measure(page));
    }
    const webkit = await s.execute('return navigator.userAgent;');
    const note =
      `Subject: the application's page in its own window (test-hooks build, WebKitGTK, compositing on the CPU), ` +
      `${COUNT} records stored under \`cheque_desktop_records\` before it loads. Baseline: the plain DOM page ` +
      `(\`bench/register/plain\`) opened in the same view as a page of the application's origin. Driven through ` +
      `WebKitWebDriver under Xvfb, 1280 x 860; times from the input event to the next painted frame, measured in ` +
      `the page; ${PASSES} passes of each page in turn, pooled (a single time: the median of the passes). ${webkit}`;
    publish('webview', report('WebKitGTK web view', note, pooled(subject), pooled(baseline)));
  } finally {
    await app.stop();
    rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
});
