// The window while a print is on its way, in the installed application on a private X server and
// a private CUPS server reached through a proxy that can hold the server's answers back: closed
// mid-print it stays until the cheque is in the register; the page cannot be reloaded or sent
// elsewhere, during a print or outside one; and its context menu offers only editing.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import {
  TITLE, check, equal, makeUser, options, printedFile, queueFolder, removeWhenIdle, run, story, stored, withApp,
} from './fixture.mjs';
import { CHEQUE, expectPrinters, fillCheque, onlyRecord, openPrintDialog } from './workspace.mjs';
import { waitFor } from './webdriver.mjs';

const QUEUE = 'Vantrel_PDF';
const FINISHING_TITLE = `Finishing the print… - ${TITLE}`;
const opts = options();
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-close-'));
const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();

/**
 * A proxy on a local socket in front of the private print server. While `hold()` is on, the
 * server's answer to a request that carried a PDF (the print itself) is kept back until
 * `release()`: the job is queued and printed, the engine just does not hear so yet.
 */
async function holdingProxy(upstream, socketPath) {
  const state = { holding: false, held: [], answerHeld: false, pipes: new Set() };
  const server = net.createServer((client) => {
    const cupsd = net.connect({ path: upstream });
    const pipe = { client, cupsd, carriesPdf: false };
    state.pipes.add(pipe);
    client.on('data', (d) => {
      if (d.includes('%PDF-')) pipe.carriesPdf = true;
      cupsd.write(d);
    });
    cupsd.on('data', (d) => {
      if (state.holding && pipe.carriesPdf) {
        state.held.push([client, d]);
        state.answerHeld = true;
      } else {
        client.write(d);
      }
    });
    const end = () => {
      client.destroy();
      cupsd.destroy();
      state.pipes.delete(pipe);
    };
    for (const s of [client, cupsd]) {
      s.on('error', end);
      s.on('close', () => { if (!state.holding) end(); });
    }
  });
  await new Promise((resolve) => server.listen(socketPath, resolve));
  return {
    path: socketPath,
    hold() {
      state.holding = true;
      state.answerHeld = false;
    },
    answerHeld: () => state.answerHeld,
    release() {
      state.holding = false;
      for (const [client, d] of state.held.splice(0)) client.write(d);
    },
    stop() {
      for (const p of state.pipes) {
        p.client.destroy();
        p.cupsd.destroy();
      }
      server.close();
    },
  };
}

const proxy = await holdingProxy(process.env.CUPS_SERVER, path.join(root, 'cups-proxy.sock'));
/** A user whose application and engine reach the print server only through the proxy. */
function proxiedUser(name, env = {}) {
  const user = makeUser(path.join(root, name));
  // The story's own lpstat goes to the server itself: it waits in this process, as the proxy does.
  user.env = { CUPS_SERVER: proxy.path, ...env };
  return user;
}

/** Writes the cheque, opens the print dialog and picks the queue. */
async function readyToPrint(s) {
  await fillCheque(s);
  await openPrintDialog(s);
  await expectPrinters(s, [QUEUE]);
  await (await s.find('select[aria-label=Printer]')).choose(QUEUE);
}

/** Presses "Print Cheque Now" with the server's answer held; back once the job is queued. */
async function printHeld(s) {
  proxy.hold();
  await (await s.byText('button', 'Print Cheque Now')).click();
  await waitFor('the print server to queue the job and answer', () => proxy.answerHeld());
}

async function statusLine(s) {
  return s.execute(`const line = document.querySelector('[role=dialog] [role=status]');
    return line && { state: line.dataset.state, message: line.innerText.trim() };`);
}

const exited = (app) => fs.existsSync(app.files.exit) && fs.readFileSync(app.files.exit, 'utf8').trim() !== '';
const shownTitles = () => {
  try {
    return xdotool('search', '--onlyvisible', '--name', 'Vantrel').split('\n').map((id) => xdotool('getwindowname', id));
  } catch {
    return []; // no window at all
  }
};

/** The reload keys of a browser, pressed in the window with the pointer over its page. */
function reloadKeys() {
  const id = xdotool('search', '--sync', '--onlyvisible', '--name', TITLE).split('\n')[0];
  xdotool('windowfocus', '--sync', id);
  for (const key of ['F5', 'ctrl+r', 'ctrl+shift+r', 'ctrl+F5', 'alt+Left']) xdotool('key', '--clearmodifiers', key);
}

const refusals = (app) => (app.log().match(/refused navigation to /g) ?? []).length;

/**
 * Every way a page can be reloaded or sent elsewhere; none may take the page away. The page
 * keeps a mark that only a new document would lose. Each scripted attempt is logged as refused
 * before the next; the keys are followed by text typed in the same window, which arrives after
 * them, so a reload they started has begun by the time it shows.
 */
async function tryToLeave(s, app) {
  await s.execute('window.__sameDocument = true;');
  const attempts = [
    'location.reload();',
    "window.location = 'vantrel://localhost/index.html?again';",
    "window.location.href = 'vantrel://localhost/';",
    "window.location.assign('https://example.com/');",
    'history.go(0);',
  ];
  for (const attempt of attempts) {
    const before = refusals(app);
    await s.execute(`setTimeout(() => { ${attempt} }, 0);`);
    await waitFor(`"${attempt}" to be refused`, () => refusals(app) > before);
    equal(await s.execute('return window.__sameDocument === true;'), true, `the page is the same after ${attempt}`);
  }
  await s.execute(`const box = document.querySelector('#cheque-number'); box.focus(); box.select();`);
  reloadKeys();
  xdotool('type', '--delay', '20', '4242');
  await waitFor('the typed text after the keys', async () => (await s.execute(`return document.querySelector('#cheque-number')?.value ?? '';`)).endsWith('4242'));
  const before = refusals(app);
  await s.execute("setTimeout(() => location.reload(), 0);");
  await waitFor('the last reload to be refused', () => refusals(app) > before);
  equal(await s.execute('return window.__sameDocument === true;'), true, 'the page is the same after the reload keys');
}

try {
  await story('window close and reload', [
    ['closed mid-print, the window stays until the cheque is recorded, then the process ends with 0', async () => {
      const user = proxiedUser('closed');
      await withApp(opts, user, 'closed', async (app) => {
        const s = app.session;
        await readyToPrint(s);
        await printHeld(s);
        const closedAt = Date.now();
        equal(run(opts.x11, ['close', TITLE, '10']).status, 0, 'asking the window to close');
        await waitFor('the window to show that it is finishing', () => shownTitles().includes(FINISHING_TITLE));
        const overlay = await s.execute(`return document.getElementById('vantrel-finishing')?.innerText ?? null;`);
        check(overlay && overlay.startsWith('Finishing the print'), `the page's overlay: ${overlay}`);
        // A second close changes nothing while the answer is still on its way.
        equal(run(opts.x11, ['close', FINISHING_TITLE, '10']).status, 0, 'asking again');
        equal(await statusLine(s), { state: 'printing', message: `Sending cheque to ${QUEUE}...` }, 'the status while held');
        check(!exited(app), 'the process ended with the answer still held');

        proxy.release();
        await waitFor('the application to end', () => exited(app));
        const waited = Date.now() - closedAt;
        equal(fs.readFileSync(app.files.exit, 'utf8').trim(), '0', 'the exit code');
        check(/the window closes with every answer stored, \d+ ms after it was closed/.test(app.log()), `the log:\n${app.log()}`);
        process.stdout.write(`closed mid-print: the window stayed ${waited} ms, until the held answer came\n`);
      });
    }],
    ['started again, the register holds the cheque as printed, printed once', async () => {
      const user = proxiedUser('closed');
      await withApp(opts, user, 'after-close', async (app) => {
        const record = onlyRecord(await stored(app.session, 'cheque_desktop_records'));
        equal([record.status, record.payee, record.amount], ['printed', CHEQUE.payee, CHEQUE.amount], 'the recorded cheque');
        equal(await app.quit(), 0, 'the exit code');
      });
      await printedFile(QUEUE);
      equal(fs.readdirSync(queueFolder(QUEUE)).length, 1, 'pages from the queue');
    }],
    ['the page stays put when asked to reload or leave, outside a print and during one', async () => {
      const user = proxiedUser('reload');
      await withApp(opts, user, 'reload', async (app) => {
        const s = app.session;
        await tryToLeave(s, app);
        await readyToPrint(s);
        await printHeld(s);
        await tryToLeave(s, app);
        proxy.release();
        await waitFor('the print to finish', async () => (await statusLine(s))?.state !== 'printing');
        equal(await statusLine(s), { state: 'success', message: 'Cheque sent directly to printer successfully.' }, 'the status line');
        const record = onlyRecord(await stored(s, 'cheque_desktop_records'));
        equal(record.status, 'printed', 'the recorded cheque');
        equal(await app.quit(), 0, 'the exit code');
      });
    }],
    ['the context menu offers editing in a text box, and nothing over the leaf', async () => {
      const user = proxiedUser('menu', { VANTREL_TEST_LOG_CONTEXT_MENUS: '1' });
      await withApp(opts, user, 'menu', async (app) => {
        const s = app.session;
        const id = xdotool('search', '--sync', '--onlyvisible', '--name', TITLE).split('\n')[0];
        const at = xdotool('getwindowgeometry', '--shell', id);
        const [left, top] = ['X', 'Y'].map((k) => Number(new RegExp(`${k}=(\\d+)`).exec(at)[1]));
        const menus = () => app.log().split('\n').filter((l) => l.includes('context menu over'));
        const rightClick = async (css) => {
          const [x, y] = await s.execute(`const b = document.querySelector(arguments[0]).getBoundingClientRect();
            return [b.left + b.width / 2, b.top + b.height / 2];`, css);
          const before = menus().length;
          xdotool('mousemove', String(Math.round(left + x)), String(Math.round(top + y)), 'click', '3');
          await waitFor(`the context menu over ${css}`, () => menus().length > before);
          const line = menus().at(-1);
          process.stdout.write(`${line.slice(line.indexOf('context menu over'))}\n`);
          // Whatever showed goes, as the Escape key closes it.
          xdotool('key', 'Escape');
          return /context menu over (.*): offered (.*); left out (.*)$/.exec(line).slice(1);
        };
        await (await s.find('#payee')).click();
        const [field, offered, leftOut] = await rightClick('#payee');
        equal(field, 'a text field', 'what the menu was over');
        const entries = offered.split(', ');
        for (const wanted of ['cut', 'copy', 'paste', 'select-all']) check(entries.includes(wanted), `"${wanted}" is not offered: ${offered}`);
        const editing = ['cut', 'copy', 'paste', 'paste-as-plain-text', 'delete', 'select-all', 'input-methods', 'unicode',
          'insert-emoji', 'spelling-guess', 'no-guesses-found', 'ignore-spelling', 'learn-spelling', 'ignore-grammar',
          // a build with the test hooks keeps the developer tools
          'inspect-element'];
        check(entries.every((e) => editing.includes(e)), `more than editing is offered over a text box: ${offered} (left out ${leftOut})`);

        const [over, leafOffered, leafLeftOut] = await rightClick('[data-testid=preview-leaf]');
        equal(over, 'the page', 'what the menu was over');
        check(!/reload|go-back|go-forward|stop|open-/.test(leafOffered), `over the leaf: ${leafOffered}`);
        check(leafOffered === 'none' || leafOffered === 'inspect-element', `over the leaf: ${leafOffered} (left out ${leafLeftOut})`);
        equal(await app.quit(), 0, 'the exit code');
      });
    }],
  ]);
} finally {
  proxy.stop();
  await removeWhenIdle(root);
}
