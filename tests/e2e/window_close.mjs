// The window while a print is on its way, in the installed application on a private X server and
// a private CUPS server reached through a proxy that can hold the server's answers back: closed
// mid-print it stays until the cheque is in the register; the page cannot be reloaded or sent
// elsewhere, during a print or outside one; and its context menu offers only editing.
import { execFileSync, spawn } from 'node:child_process';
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
const UNPRINTED_TITLE = 'The cheque was not reported as printed';
const CHEQUE_PDF = fs.readFileSync(new URL('../printing/fixtures/composed_cheque.pdf', import.meta.url));
const opts = options();
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-close-'));
const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();

/**
 * A proxy on a local socket in front of the private print server. While `hold()` is on, the
 * server's answer to a request that carried a PDF (the print itself) is kept back until
 * `release()`: the job is queued and printed, the engine just does not hear so yet.
 */
async function holdingProxy(upstream, socketPath) {
  const state = {
    holding: false, holdingListing: false, dead: false, held: [], answerHeld: false, listingHeld: false, pipes: new Set(),
  };
  // The printer listing's request: IPP 2.0, CUPS-Get-Printers.
  const listingRequest = Buffer.from([0x02, 0x00, 0x40, 0x02]);
  const server = net.createServer((client) => {
    if (state.dead) {
      client.destroy();
      return;
    }
    const cupsd = net.connect({ path: upstream });
    const pipe = { client, cupsd, carriesPdf: false, lists: false };
    state.pipes.add(pipe);
    client.on('data', (d) => {
      if (d.includes('%PDF-')) pipe.carriesPdf = true;
      if (d.includes(listingRequest)) pipe.lists = true;
      cupsd.write(d);
    });
    cupsd.on('data', (d) => {
      if (state.holding && pipe.carriesPdf) {
        state.held.push([client, d]);
        state.answerHeld = true;
      } else if (state.holdingListing && pipe.lists) {
        state.held.push([client, d]);
        state.listingHeld = true;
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
    /** Holds the printer listing's answers instead, until `release()`. */
    holdListing() {
      state.holdingListing = true;
      state.listingHeld = false;
    },
    listingHeld: () => state.listingHeld,
    release() {
      state.holding = false;
      state.holdingListing = false;
      for (const [client, d] of state.held.splice(0)) client.write(d);
    },
    /** As a server that died: every connection is cut, and new ones too, until `revive()`. */
    die() {
      state.dead = true;
      state.held.length = 0;
      for (const p of state.pipes) {
        p.client.destroy();
        p.cupsd.destroy();
      }
    },
    revive() {
      state.dead = false;
      state.holding = false;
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

/** Whether a window with exactly this title is shown. */
const shown = (title) => {
  try {
    return xdotool('search', '--onlyvisible', '--name', `^${title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`) !== '';
  } catch {
    return false;
  }
};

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

/** An X server of the story's own, to be ended under a running copy. */
async function privateDisplay() {
  const n = [...Array(40).keys()].map((i) => 140 + i).find((d) => !fs.existsSync(`/tmp/.X11-unix/X${d}`) && !fs.existsSync(`/tmp/.X${d}-lock`));
  const server = spawn('Xvfb', [`:${n}`, '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  await waitFor('the private X server', () => fs.existsSync(`/tmp/.X11-unix/X${n}`));
  return { display: `:${n}`, end: () => server.kill('SIGTERM'), ended: () => server.exitCode !== null || server.signalCode !== null };
}

/** The next start over the same data folder: the cheque is in the register as printed, once. */
async function recordedAtTheNextStart(user, label) {
  await withApp(opts, user, label, async (app) => {
    const s = app.session;
    await waitFor('the printed cheque in the register', async () => (await stored(s, 'cheque_desktop_records')).length > 0);
    const record = onlyRecord(await stored(s, 'cheque_desktop_records'));
    equal([record.status, record.payee, record.amount], ['printed', CHEQUE.payee, CHEQUE.amount], 'the recorded cheque');
    equal(await app.quit(), 0, 'the exit code');
  });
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
    ['asked to end by SIGTERM mid-print, the window finishes the print as on a close, then the process ends with 0', async () => {
      const user = proxiedUser('terminated');
      await withApp(opts, user, 'terminated', async (app) => {
        const s = app.session;
        await readyToPrint(s);
        await printHeld(s);
        process.kill(app.pid(), 'SIGTERM');
        await waitFor('the window to show that it is finishing', () => shownTitles().includes(FINISHING_TITLE));
        check(app.log().includes('SIGTERM came: the window closes as by its close button'), `the log:\n${app.log()}`);
        check(!exited(app), 'the process ended with the answer still held');
        proxy.release();
        await waitFor('the application to end', () => exited(app));
        equal(fs.readFileSync(app.files.exit, 'utf8').trim(), '0', 'the exit code');
      });
      await recordedAtTheNextStart(user, 'after-sigterm');
    }],
    ['the display ended mid-print: the printed cheque is in the register at the next start', async () => {
      const x = await privateDisplay();
      const user = proxiedUser('display-lost', { DISPLAY: x.display });
      try {
        await withApp(opts, user, 'display-lost', async (app) => {
          const s = app.session;
          await readyToPrint(s);
          await printHeld(s);
          x.end();
          await waitFor('the X server to end', () => x.ended());
          await waitFor('the application to learn of it', () => app.log().includes('the display has gone'));
          proxy.release();
          await waitFor('the application to end', () => exited(app));
        });
      } finally {
        if (!x.ended()) x.end();
      }
      delete user.env.DISPLAY;
      await recordedAtTheNextStart(user, 'after-display-lost');
    }],
    ['closed mid-print, a print the server did not confirm keeps the window, its answer shown until read', async () => {
      const user = proxiedUser('unconfirmed');
      try {
        await withApp(opts, user, 'unconfirmed', async (app) => {
          const s = app.session;
          await readyToPrint(s);
          await printHeld(s);
          equal(run(opts.x11, ['close', TITLE, '10']).status, 0, 'asking the window to close');
          await waitFor('the window to show that it is finishing', () => shownTitles().includes(FINISHING_TITLE));
          // The server goes with the job's answer: the engine cannot learn whether the job is there.
          proxy.die();
          await waitFor(`a dialog "${UNPRINTED_TITLE}" over the window`, () => shown(UNPRINTED_TITLE));
          check(shownTitles().includes(FINISHING_TITLE), `the window went with the dialog: ${shownTitles()}`);
          check(!exited(app), 'the process ended with the answer unread');
          check(app.log().includes(`direct print on "${QUEUE}" did not print: Print not confirmed: `),
            `no line for the unconfirmed print in the log:\n${app.log()}`);
          equal((await stored(s, 'cheque_desktop_records')) ?? [], [], 'the register, with the print unconfirmed');
          equal(run(opts.x11, ['close', UNPRINTED_TITLE, '10']).status, 0, 'closing the dialog');
          await waitFor('the application to end once the answer was read', () => exited(app));
          equal(fs.readFileSync(app.files.exit, 'utf8').trim(), '0', 'the exit code');
          check(/the window closes once its answers were read/.test(app.log()), `the log:\n${app.log()}`);
        });
      } finally {
        proxy.revive();
      }
    }],
    ['closed while only the printer list loads, the window closes at once and says nothing of a print', async () => {
      const user = proxiedUser('listing');
      await withApp(opts, user, 'listing', async (app) => {
        const s = app.session;
        await fillCheque(s);
        proxy.holdListing();
        await openPrintDialog(s);
        await waitFor('the printer list to be asked for', () => proxy.listingHeld());
        equal(run(opts.x11, ['close', TITLE, '10']).status, 0, 'asking the window to close');
        await waitFor('the application to end', () => exited(app));
        equal(fs.readFileSync(app.files.exit, 'utf8').trim(), '0', 'the exit code');
        check(!/was closed with|Finishing the print/.test(app.log()), `the log speaks of a print:\n${app.log()}`);
      });
      proxy.release();
    }],
    ['closed with prints queued, the window stays past the wait of a single print until the last is answered', async () => {
      const user = proxiedUser('queued');
      const before = fs.readdirSync(queueFolder(QUEUE)).length;
      const prints = 6;
      await withApp(opts, user, 'queued', async (app) => {
        const s = app.session;
        // Each print's answer is held: its engine waits for it, then finds the job on a fresh
        // connection. One print thus takes at least that wait, and six of them longer than the
        // wait a window closed during one print gives it.
        proxy.hold();
        await s.execute(`const bytes = arguments[0];
          window.__answers = [];
          for (let i = 0; i < arguments[1]; i++) {
            window.__VANTREL__.invoke('print_pdf_direct', { bytes, printerName: arguments[2], pageWidthMm: 210, pageHeightMm: 297 })
              .then((a) => window.__answers.push(a), (e) => window.__answers.push('error: ' + e));
          }`, Array.from(CHEQUE_PDF), prints, QUEUE);
        await waitFor('the first print to be queued', () => proxy.answerHeld());
        equal(run(opts.x11, ['close', TITLE, '10']).status, 0, 'asking the window to close');
        await waitFor('the application to end', () => exited(app));
        equal(fs.readFileSync(app.files.exit, 'utf8').trim(), '0', 'the exit code');
        const closed = /the window closes with every answer stored, (\d+) ms after it was closed/.exec(app.log());
        check(closed, `the window did not wait for every answer:\n${app.log()}`);
        process.stdout.write(`closed with ${prints} prints queued: the window stayed ${closed[1]} ms, until the last answer\n`);
      });
      proxy.release();
      await waitFor(`${prints} more pages from the queue`, () => fs.readdirSync(queueFolder(QUEUE)).length === before + prints);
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
