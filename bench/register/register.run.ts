// The register and calendar scenario (scenario.ts) in Debian's chromium: the built page against
// the plain DOM page (plain/), each served over HTTP in its own browser context. Run by
// scripts/bench.sh.
import { existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { DIST_DIR, launchChromium, serveDist } from '../../frontend/tests/browser/harness';
import { notBuilt, publish } from '../lib/report.mjs';
import { makeRecords } from './records';
import { COUNT, firstDrawing, measure, PASSES, pooled, report, TITLE, type Measures, type PageDriver } from './scenario';

// Ten thousand full rows can keep the plain page busy for many seconds at a time.
const PATIENCE_MS = 180_000;

function driver(page: Page): PageDriver {
  return {
    evaluate: (fn, ...args) => page.evaluate(fn as never, args.length > 1 ? args : args[0]),
    waitUntil: async (fn, ...args) => {
      await page.waitForFunction(fn as never, args[0], { timeout: PATIENCE_MS });
    },
    focus: (css) => page.locator(css).focus(),
    press: (key) => page.keyboard.press(key),
    click: (css, text) => page.locator(css, text ? { hasText: text } : undefined).first().click(),
    download: async (click) => {
      const [download] = await Promise.all([page.waitForEvent('download'), click()]);
      return readFileSync((await download.path())!, 'utf8');
    },
  };
}

async function inContext<T>(browser: Browser, url: string, stored: string, body: (page: Page) => Promise<T>) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 }, acceptDownloads: true });
  context.setDefaultTimeout(PATIENCE_MS);
  try {
    await context.addInitScript((value) => localStorage.setItem('cheque_desktop_records', value), stored);
    const page = await context.newPage();
    await page.goto(url);
    return await body(page);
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
    // One load of each, not counted: it warms the browser and the served files.
    for (const url of [app.url, plain.url]) await inContext(browser, url, stored, (page) => page.evaluate(firstDrawing));
    const [subject, baseline]: Measures[][] = [[], []];
    for (let pass = 0; pass < PASSES; pass++) {
      subject.push(await inContext(browser, app.url, stored, (page) => measure(driver(page))));
      baseline.push(await inContext(browser, plain.url, stored, (page) => measure(driver(page))));
    }
    const note =
      `Subject: the built page (\`frontend/dist\`) with ${COUNT} records stored under \`cheque_desktop_records\` ` +
      `before it loads. Baseline: a plain DOM page (\`bench/register/plain\`) with the same records, redrawing its ` +
      `list or month grid on each change. Headless Debian chromium, 1280 x 860; times from the input event ` +
      `to the next painted frame, measured in the page; ${PASSES} passes of each page in turn, in fresh contexts, ` +
      `pooled (a single time: the median of the passes).`;
    publish('register', report('chromium', note, pooled(subject), pooled(baseline)));
  } finally {
    await browser.close();
    await app.close();
    await plain.close();
  }
});
