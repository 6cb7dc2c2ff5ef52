// Composing a cheque PDF inside the application's own web view (WebKitGTK's script engine): the
// workload of compose.run.ts bundled with the page's composer and pdf-lib, put into the running
// application's page through WebKitWebDriver, once per measure so each copy starts cold. Run by
// scripts/bench.sh on a private X server: BENCH_APP=build-bench/src/app/vantrel (DISPLAY set).
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
// @ts-expect-error the end-to-end fixture is plain JavaScript
import { launch, makeUser } from '../../tests/e2e/fixture.mjs';
import { median, notBuilt, publish, table } from '../lib/report.mjs';

const WARM_UP = Number(process.env.BENCH_PDF_WARM_UP ?? 50);
const RUNS = Number(process.env.BENCH_PDF_RUNS ?? 300);
const TITLE = 'Composing a cheque PDF in the web view';

/** inpage.ts as one script that sets `window.__composeBench`. */
async function bundle(): Promise<string> {
  const frontend = resolve(__dirname, '../../frontend');
  const fromFrontend = createRequire(join(frontend, 'package.json'));
  const { build } = await import(fromFrontend.resolve('vite'));
  const out = await build({
    configFile: false,
    root: frontend,
    logLevel: 'error',
    resolve: { alias: { 'pdf-lib': fromFrontend.resolve('pdf-lib') } },
    build: { write: false, minify: true, lib: { entry: resolve(__dirname, 'inpage.ts'), formats: ['iife'], name: '__composeBench' } },
  });
  return (Array.isArray(out) ? out[0] : out).output[0].code;
}

// A fresh copy of the bundle each time, so no measure starts from modules another has warmed. It
// runs as the driver's own script: the page's content policy refuses an inline script element.
const runFresh = (code: string) => `${code}\n;const [call, args] = arguments;\nreturn __composeBench[call](...args);`;

test('cheque PDF against a bare pdf-lib page, in the web view', async () => {
  const binary = process.env.BENCH_APP;
  if (!binary || !process.env.DISPLAY) {
    publish('pdf-webview', notBuilt(TITLE, 'no test-hooks build or no display (BENCH_APP, DISPLAY)'));
    return;
  }
  const code = await bundle();
  const root = mkdtempSync(join(tmpdir(), 'vantrel-bench-pdf.'));
  const app = await launch({ app: binary }, makeUser(root), 'pdf');
  try {
    const s = app.session;
    const times = await s.execute(runFresh(code), 'compose', [WARM_UP, RUNS]);
    const prepared = await s.execute(runFresh(code), 'firstAfterPreparation', []);
    const row = (measure: string, subject: number, baseline: number, aim?: { text: string; met: boolean }) => ({
      measure, unit: 'ms', subject, baseline, digits: 2, aim,
    });
    publish(
      'pdf-webview',
      table(
        TITLE,
        `As in Node.js, inside the running application's page (WebKitGTK, its script engine), ${RUNS} ` +
          `alternating runs after ${WARM_UP} warm-up runs. The first cheque after the preparation is measured ` +
          `in a fresh copy of the modules, after \`preparePdfLayer\` as the page runs it while idle; its ` +
          `baseline is the preparation itself. The web view keeps times to a whole millisecond.`,
        [
          row('median', median(times.subject), median(times.baseline), { text: '< 20 ms', met: median(times.subject) < 20 }),
          row('first call in the page', times.first.subject, times.first.baseline),
          row('first cheque after the idle preparation', prepared.first, prepared.prepare,
            { text: '< 5 ms', met: prepared.first < 5 }),
        ],
      ),
    );
  } finally {
    await app.stop();
    rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
});
