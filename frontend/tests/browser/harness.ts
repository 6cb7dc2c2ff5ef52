import { createServer, type Server } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';

export const DIST_DIR = resolve(__dirname, '../../dist');

const TYPES: Record<string, string> = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.jpeg': 'image/jpeg', '.jpg': 'image/jpeg',
};

/** Serves the built page on loopback, falling back to index.html like the desktop host. */
export async function serveDist(root = DIST_DIR): Promise<{ url: string; close: () => Promise<void> }> {
  const server: Server = createServer(async (req, res) => {
    const path = decodeURIComponent((req.url ?? '/').split(/[?#]/)[0]);
    let file = normalize(join(root, path));
    if (!file.startsWith(root)) file = join(root, 'index.html');
    try {
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
    } catch {
      file = join(root, 'index.html');
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise<void>((ok) => server.listen(0, '127.0.0.1', ok));
  const addr = server.address();
  const port = typeof addr === 'object' && addr ? addr.port : 0;
  return { url: `http://127.0.0.1:${port}`, close: () => new Promise((ok) => server.close(() => ok())) };
}

/** Debian's chromium, headless, with no outbound connections. */
/** How long an action or a wait may take before it counts as hung; a busy machine stays within it. */
const HANG_GUARD_MS = 120_000;

export async function launchChromium(): Promise<Browser> {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  });
  // Every context's clicks and waits get the hang guard instead of the library's 30 s.
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    context.setDefaultTimeout(HANG_GUARD_MS);
    return context;
  };
  return browser;
}

/** A value that a `beforeAll` sets, read by a test: a read before then is the test's own fault. */
function setUp<T>(value: T | undefined, unset: string): T {
  if (value === undefined) throw new Error(unset);
  return value;
}

/**
 * The built page served and one Chromium for the tests of a file: started before its first test,
 * closed after its last (after the file's own closing hooks).
 */
export function useChromium(): { readonly browser: Browser; readonly url: string } {
  let browser: Browser | undefined;
  let server: Awaited<ReturnType<typeof serveDist>> | undefined;
  beforeAll(async () => {
    server = await serveDist();
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });
  const started = <T>(value: T | undefined) => setUp(value, 'Chromium is used before the tests started it');
  return {
    get browser() {
      return started(browser);
    },
    get url() {
      return started(server).url;
    },
  };
}

/**
 * One workspace page for the tests of a file, which go on from each other's state: the window's
 * default size, opened on the editor before the first test, closed after the last.
 */
export function useWorkspacePage(): { readonly context: BrowserContext; readonly page: Page } {
  const chromium = useChromium();
  let context: BrowserContext | undefined;
  let page: Page | undefined;
  beforeAll(async () => {
    context = await chromium.browser.newContext({ viewport: { width: 1280, height: 860 } });
    page = await context.newPage();
    await page.goto(chromium.url + '/');
    await page.locator('#payee').waitFor();
  });
  afterAll(async () => {
    await context?.close();
  });
  const opened = <T>(value: T | undefined) => setUp(value, 'The page is used before the tests opened it');
  return {
    get context() {
      return opened(context);
    },
    get page() {
      return opened(page);
    },
  };
}
