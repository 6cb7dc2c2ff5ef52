// The end-to-end stories' fixture: a private user for the installed application, the
// application started under WebKitWebDriver and closed through its window, and the readers of
// printed pages. Every wait is bounded; every process started here is stopped by its id.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { Session, driverReady, waitFor } from './webdriver.mjs';

export const TITLE = 'Vantrel - Sri Lanka Cheque Printing Desktop';
export const APP_ID = 'lk.vantrel.desktop';
export const STORAGE_KEYS = [
  'cheque_desktop_templates',
  'cheque_desktop_active_template',
  'cheque_desktop_calibration',
  'cheque_desktop_payees',
  'cheque_desktop_records',
];
const MM_PER_PT = 25.4 / 72;

/** --prefix (the installed application), --x11 (x11_tool), --frontend, optional --shots. */
export function options() {
  const { values } = parseArgs({
    options: { prefix: { type: 'string' }, x11: { type: 'string' }, frontend: { type: 'string' }, shots: { type: 'string' } },
  });
  for (const key of ['prefix', 'x11', 'frontend']) if (!values[key]) throw new Error(`--${key} is required`);
  return { ...values, app: path.join(values.prefix, 'bin', 'vantrel'), shots: values.shots ?? process.env.VANTREL_E2E_SHOTS };
}

export function run(program, args, opts = {}) {
  const r = spawnSync(program, args, { encoding: 'utf8', timeout: 60_000, ...opts });
  if (r.error) throw new Error(`${program}: ${r.error.message}`);
  return r;
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

export function equal(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}: expected ${e}, got ${a}`);
}

/** Runs the named steps in order, printing each; the first failure ends the story. */
export async function story(name, steps) {
  const started = Date.now();
  for (const [title, step] of steps) {
    process.stdout.write(`${name}: ${title}\n`);
    try {
      await step();
    } catch (e) {
      // What the step expected, before what went wrong (a WebDriver call names only its status).
      throw new Error(`${name}: "${title}" did not hold: ${e?.message ?? e}`, { cause: e });
    }
  }
  process.stdout.write(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)\n`);
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

/**
 * A user of its own: data, cache, configuration, a Downloads folder named in user-dirs.dirs, a
 * private runtime folder, and a bin folder put before the system's on PATH with a fake
 * xdg-open that records the file it was asked to open (so no real viewer ever starts).
 */
export function makeUser(root, { viewer = true } = {}) {
  const home = path.join(root, 'home');
  const dirs = {
    root,
    home,
    data: path.join(home, '.local/share'),
    config: path.join(home, '.config'),
    cache: path.join(home, '.cache'),
    runtime: path.join(root, 'runtime'),
    downloads: path.join(home, 'Downloads'),
    bin: path.join(root, 'bin'),
    viewerLog: path.join(root, 'xdg-open.log'),
  };
  for (const d of [home, dirs.config, dirs.bin]) fs.mkdirSync(d, { recursive: true });
  fs.mkdirSync(dirs.runtime, { recursive: true, mode: 0o700 });
  fs.writeFileSync(path.join(dirs.config, 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
  if (viewer) {
    fs.writeFileSync(path.join(dirs.bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$*" >> '${dirs.viewerLog}'\n`, { mode: 0o755 });
  }
  // Without a viewer of ours the PATH holds only the printer lister, so no xdg-open is found.
  dirs.path = viewer ? `${dirs.bin}:${process.env.PATH}` : dirs.bin;
  if (!viewer) fs.symlinkSync(whichOrThrow('lpstat'), path.join(dirs.bin, 'lpstat'));
  return dirs;
}

function whichOrThrow(name) {
  for (const dir of (process.env.PATH ?? '').split(':')) {
    const candidate = path.join(dir, name);
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error(`${name} is not on PATH`);
}

export function userEnv(user) {
  return {
    PATH: user.path,
    HOME: user.home,
    XDG_DATA_HOME: user.data,
    XDG_CONFIG_HOME: user.config,
    XDG_CACHE_HOME: user.cache,
    XDG_RUNTIME_DIR: user.runtime,
    TMPDIR: user.root,
    TZ: process.env.TZ ?? 'Asia/Colombo',
    LANG: 'C.UTF-8',
    DISPLAY: process.env.DISPLAY,
    GDK_BACKEND: 'x11',
    CUPS_SERVER: process.env.CUPS_SERVER ?? path.join(user.root, 'no-cups.sock'),
    NO_AT_BRIDGE: '1',
    // GTK's own input method, whatever the machine has set up.
    GTK_IM_MODULE: 'gtk-im-context-simple',
    // A story's own test switches for the application.
    ...user.env,
  };
}

/** The calendar date of now where the application runs, as its page writes it. */
export function todayIn(tz) {
  return new Intl.DateTimeFormat('en-CA', { timeZone: tz, year: 'numeric', month: '2-digit', day: '2-digit' }).format(new Date());
}

/**
 * The installed application started by WebKitWebDriver for `user`. The driver starts a small
 * wrapper that keeps the application's output and exit status; `quit` closes the window as
 * its close button does and answers that exit status.
 */
export async function launch(opts, user, label) {
  const dir = fs.mkdtempSync(path.join(user.root, `${label}-`));
  const files = { out: path.join(dir, 'app.out'), exit: path.join(dir, 'app.exit'), pid: path.join(dir, 'app.pid') };
  const wrapper = path.join(dir, 'app.sh');
  fs.writeFileSync(
    wrapper,
    `#!/bin/bash
'${opts.app}' "$@" >>'${files.out}' 2>&1 &
child=$!
echo $child >'${files.pid}.new' && /bin/mv '${files.pid}.new' '${files.pid}'
trap 'kill -TERM $child 2>/dev/null' TERM INT HUP
while :; do wait $child; status=$?; kill -0 $child 2>/dev/null || break; done
# Written aside and renamed (mv by its path: a test's PATH may lack it): a test reading it sees
# no file or the whole status, never half of it.
echo $status >'${files.exit}.new' && /bin/mv '${files.exit}.new' '${files.exit}'
`,
    { mode: 0o755 },
  );
  const port = await freePort();
  const env = { ...userEnv(user), VANTREL_TEST_AUTOMATION: '1' };
  const driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`], {
    env,
    stdio: ['ignore', fs.openSync(path.join(dir, 'driver.log'), 'a'), fs.openSync(path.join(dir, 'driver.log'), 'a')],
  });
  const base = `http://127.0.0.1:${port}`;
  const app = { dir, files, driver, root: user.root, session: null, log: () => readOr(files.out, ''), pid: () => Number(readOr(files.pid, '0')) };
  try {
    await driverReady(base);
    app.session = await Session.start(base, wrapper);
    // The page has drawn once its editor is there.
    await app.session.find('#payee');
    await recordToasts(app.session);
  } catch (e) {
    await stop(app);
    throw new Error(`${label}: the application did not come up: ${e.message}\n--- output\n${app.log()}`);
  }
  app.quit = () => quit(opts, app);
  app.stop = () => stop(app);
  return app;
}

function readOr(file, fallback) {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch {
    return fallback;
  }
}

async function quit(opts, app) {
  const closed = run(opts.x11, ['close', TITLE, '10']);
  check(closed.status === 0, `closing the window: ${closed.stderr}`);
  await waitFor('the application to end', () => fs.existsSync(app.files.exit) && readOr(app.files.exit, '').trim() !== '');
  const code = Number(readOr(app.files.exit, '').trim());
  await stop(app);
  return code;
}

/** Ends the session, the application (when still running) and the driver, each by its id. */
async function stop(app) {
  if (app.stopped) return;
  app.stopped = true;
  if (app.session) await app.session.end();
  const pid = app.pid();
  if (pid > 0 && !fs.existsSync(app.files.exit)) {
    try {
      process.kill(pid, 'SIGTERM');
    } catch {
      // already gone
    }
    for (let i = 0; i < 50 && !fs.existsSync(app.files.exit); i++) await sleep(100);
  }
  if (app.driver.exitCode === null) {
    app.driver.kill('SIGTERM');
    await Promise.race([new Promise((resolve) => app.driver.once('exit', resolve)), sleep(5_000)]);
    if (app.driver.exitCode === null) app.driver.kill('SIGKILL');
  }
  // The next start of the same user must not meet this one's WebKit helpers still at work.
  await idle(app.root);
}

async function idle(root) {
  for (let i = 0; i < 150 && processesUsing(root).length > 0; i++) await sleep(100);
}

/** Runs `body(app)` with a started application; the application is stopped however it ends. */
export async function withApp(opts, user, label, body) {
  const app = await launch(opts, user, label);
  try {
    return await body(app);
  } catch (e) {
    if (opts.shots) {
      try {
        fs.writeFileSync(path.join(opts.shots, `${label}-failure.png`), await app.session.screenshot());
      } catch {
        // the screenshot is only a help
      }
    }
    const output = `\n--- application output (${label})\n${app.log()}`;
    // Some errors (a timed-out request's DOMException) keep their message read-only.
    if (e instanceof Error && Object.getOwnPropertyDescriptor(e, 'message')?.writable) {
      e.message += output;
      throw e;
    }
    throw new Error(`${e?.name ?? 'Error'}: ${e?.message ?? e}${output}`, { cause: e });
  } finally {
    await app.stop();
  }
}

/**
 * Once it has drawn, the page writes the values it loaded back, after the host's word on the room
 * left; the write-back's last value is the calibration. A value read before that may still change
 * by the page's own hand, one set before it would be overwritten.
 */
export async function startWriteBack(session) {
  await waitFor("the start's write-back", async () =>
    (await session.execute("return localStorage.getItem('cheque_desktop_calibration') !== null;")) === true);
}

/** Stores `values` (key to text) for the next start to read, once the start's write-back is done. */
export async function seedStorage(session, values) {
  await startWriteBack(session);
  await session.execute('for (const [k, v] of Object.entries(arguments[0])) localStorage.setItem(k, v);', values);
}

/** The five stored values as the page reads them (null for a missing key). */
export function storedValues(session, keys = STORAGE_KEYS) {
  return session.execute('return arguments[0].map((k) => localStorage.getItem(k));', keys).then((values) =>
    Object.fromEntries(keys.map((k, i) => [k, values[i]])),
  );
}

export async function stored(session, key) {
  return JSON.parse((await storedValues(session, [key]))[key]);
}

const TOAST = '[role=status][aria-live=polite]';

// A toast shows for 3.2 s; a busy machine can let a poll miss it, so the page keeps every
// toast text it showed from the moment the story holds the window.
function recordToasts(session) {
  return session.execute(`
    if (window.__toastsShown) return;
    const shown = (window.__toastsShown = []);
    const note = () => { for (const el of document.querySelectorAll('${TOAST}')) shown.push(el.innerText.trim()); };
    new MutationObserver(note).observe(document.body, { childList: true, subtree: true, characterData: true });
    note();`);
}

/** Waits until a toast has shown `text` (now, or since the window came up). */
export async function toast(session, text, ms) {
  return waitFor(`the toast "${text}"`, async () => {
    const shown = await session.execute('return window.__toastsShown ?? [];');
    if (shown.includes(text)) return true;
    for (const el of await session.findAll(TOAST)) if ((await el.text()).trim() === text) return true;
    return false;
  }, ms);
}

// --- printed pages

export function pageFacts(pdf) {
  const info = run('pdfinfo', [pdf]).stdout;
  const pages = Number(/Pages:\s+(\d+)/.exec(info)?.[1] ?? 0);
  const size = /Page size:\s+([0-9.]+) x ([0-9.]+) pts/.exec(info);
  const rotation = Number(/Page rot:\s+(\d+)/.exec(info)?.[1] ?? 0);
  return { pages, widthMm: Number(size?.[1]) * MM_PER_PT, heightMm: Number(size?.[2]) * MM_PER_PT, rotation };
}

/**
 * The words of page 1 with their boxes in millimetres from the top-left corner of the page as
 * drawn. cups-pdf's Ghostscript marks a page whose text runs mostly sideways as turned for
 * viewing (AutoRotatePages); the marks themselves stay put, and pdftotext reads the turned
 * view, so its boxes are turned back here.
 */
export function words(pdf) {
  const { widthMm: W, heightMm: H, rotation } = pageFacts(pdf);
  const html = run('pdftotext', ['-bbox', '-f', '1', '-l', '1', pdf, '-']).stdout;
  const found = [];
  const re = /<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)<\/word>/g;
  for (let m; (m = re.exec(html)); ) {
    const [X0, Y0, X1, Y1] = m.slice(1, 5).map((v) => Number(v) * MM_PER_PT);
    const box = {
      0: { x0: X0, y0: Y0, x1: X1, y1: Y1 },
      90: { x0: Y0, x1: Y1, y0: H - X1, y1: H - X0 },
      180: { x0: W - X1, x1: W - X0, y0: H - Y1, y1: H - Y0 },
      270: { x0: W - Y1, x1: W - Y0, y0: X0, y1: X1 },
    }[rotation];
    check(box, `unexpected page rotation ${rotation}`);
    found.push({ text: m[5].replaceAll('&amp;', '&'), ...box });
  }
  return found;
}

export function pageText(pdf) {
  return run('pdftotext', ['-layout', pdf, '-']).stdout;
}

/**
 * The cheque's page as the page's own composer writes it for the given inputs: the reference
 * a printed page is held against. Loaded from the page's sources by Vite's module loader.
 */
export async function composeReference(frontend, build) {
  const { createRequire } = await import('node:module');
  const vitePath = createRequire(path.join(frontend, 'package.json')).resolve('vite');
  const { createServer } = await import(vitePath);
  const server = await createServer({
    root: frontend,
    configFile: false,
    logLevel: 'error',
    appType: 'custom',
    server: { middlewareMode: true, hmr: false, ws: false },
    optimizeDeps: { noDiscovery: true, include: [] },
  });
  try {
    const pdf = await server.ssrLoadModule('/src/pdf/index.ts');
    const model = await server.ssrLoadModule('/src/model/index.ts');
    return await build({ pdf, model });
  } finally {
    await server.close();
  }
}

// --- the private CUPS server

export function queueFolder(queue) {
  return path.join(process.env.VANTREL_CUPS_PDF_OUT, queue);
}

/** The one file a queue wrote, once the server holds no job any more. */
export async function printedFile(queue, ms) {
  return waitFor(`a page from the queue ${queue}`, () => {
    const files = fs.readdirSync(queueFolder(queue));
    if (files.length === 0 || run('lpstat', ['-o']).stdout.trim() !== '') return null;
    check(files.length === 1, `${files.length} files from one job: ${files.join(', ')}`);
    return path.join(queueFolder(queue), files[0]);
  }, ms, 250);
}

export function jobFiles(user) {
  const folder = path.join(user.runtime, 'vantrel');
  if (!fs.existsSync(folder)) return [];
  return fs.readdirSync(folder).filter((f) => /^cheque_job_\d+\.pdf$/.test(f)).map((f) => path.join(folder, f));
}

/** Processes (the application's WebKit helpers among them) whose environment names `root`. */
function processesUsing(root) {
  const found = [];
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      if (fs.readFileSync(`/proc/${pid}/environ`, 'latin1').includes(root)) found.push(pid);
    } catch {
      // gone, or not ours to read
    }
  }
  return found;
}

/**
 * Removes a story's folder once nothing started for it runs any more: WebKit's helper
 * processes go a moment after the application and may still write their caches meanwhile.
 */
export async function removeWhenIdle(root) {
  if (process.env.VANTREL_E2E_KEEP) return;
  await idle(root);
  fs.rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}
