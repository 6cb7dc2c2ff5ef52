// The data folder on a disk that fills while the window is open, with the installed
// application on a private X server and a private CUPS server: the data folder is a 1 MiB
// tmpfs of its own. A change is said to be saved only when it lasts to the next start, and a start
// with too little room there does not open the register at all.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { APP_ID, check, equal, makeUser, options, removeWhenIdle, run, story, stored, TITLE, toast, userEnv, withApp } from './fixture.mjs';
import {
  CHEQUE, closePrintDialog, closeRegister, expectPrinters, fillCheque, openPrintDialog, printChequeNow, registerRows, saveCheque,
} from './workspace.mjs';
import { waitFor } from './webdriver.mjs';

const QUEUE = 'Vantrel_PDF';
const KEPT_OPEN = '[INFO] the window was closed with a change not stored: kept open\n';
const opts = options();
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-full-disk-'));
const user = makeUser(root);
const folder = path.join(user.data, APP_ID);
const filler = path.join(user.data, 'filler');

const FULL = `Could not save: the disk that holds the data folder ${folder} is full. Free some space there, then make the change again.`;
const PRINT_NOT_STORED =
  `The cheque was printed, but its record could not be stored: the disk that holds the data folder ${folder} is full. ` +
  'Vantrel keeps the print itself and records it in the register at its next start.';
const journal = path.join(folder, 'prints.json');
const keptPrints = () => (fs.existsSync(journal) ? JSON.parse(fs.readFileSync(journal, 'utf8')).prints : []);
// What the window says, in a dialog of its own, of a start with too little room.
const REFUSED = new RegExp(
  `The disk that holds Vantrel's data folder is full: The disk that holds the data folder ${folder} has \\d+ KiB free; ` +
  'Vantrel needs \\d+ KiB there to open the register and store its changes. Free some space there, then start Vantrel ' +
  'again. Nothing of the register was changed.');

/** A file's size and SHA-256. */
const digest = (file) => `${fs.statSync(file).size} ${crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex')}`;

/** The register's files as they lie on the disk (the -shm index aside, which any reader may mark). */
function registerFiles() {
  const dir = path.join(folder, 'localstorage');
  return Object.fromEntries(fs.readdirSync(dir).filter((n) => !n.endsWith('-shm'))
    .map((n) => [n, digest(path.join(dir, n))]));
}

/** Writes to the filler until the disk takes no more. */
function fillDisk() {
  const fd = fs.openSync(filler, 'a');
  try {
    for (const size of [64 * 1024, 4096, 512, 1]) {
      const block = Buffer.alloc(size, 0x55);
      try {
        for (;;) fs.writeSync(fd, block);
      } catch (e) {
        if (e.code !== 'ENOSPC') throw e;
      }
    }
  } finally {
    fs.closeSync(fd);
  }
  const free = Number(run('df', ['--output=avail', '-B1', user.data]).stdout.trim().split('\n').at(-1));
  equal(free, 0, 'bytes left on the data folder\'s disk');
}

/** Clear, then a payee and an amount typed key by key. */
async function typeCheque(s, payee, amountKeys) {
  await (await s.byText('button', 'Clear')).click();
  await (await s.find('#payee')).click();
  await s.typeKeys(payee);
  await (await s.find('#amount')).click();
  await s.typeKeys(amountKeys);
  const words = await s.find('#amount-words');
  await waitFor('the amount in words', async () => (await words.property('value')) !== '');
}

// The register orders its rows by date: the payees, in order of name.
const payees = (rows) => rows.map((r) => r.text.split('\n').find((line) => /Telecom|Yak|Zebu|Gaur|Bison/.test(line))?.trim()).sort();
const storedPayees = async (s) => (await stored(s, 'cheque_desktop_records')).map((r) => r.payee).sort();

try {
  fs.mkdirSync(user.data, { recursive: true });
  const mounted = run('mount', ['-t', 'tmpfs', '-o', 'size=1M', 'tmpfs', user.data]);
  check(mounted.status === 0, `mounting a 1 MiB tmpfs as the data folder's disk (needs root): ${mounted.stderr}`);
  await story('full disk', [
    ['the disk fills while the window is open: a save and a print\'s record say they were not stored, and the close stores them once there is room', async () => {
      user.env = { VANTREL_TEST_CLOSE_ANSWER: 'no' };
      await withApp(opts, user, 'filling', async (app) => {
        const s = app.session;
        await fillCheque(s);
        await saveCheque(s);
        await toast(s, `Cheque for "${CHEQUE.payee}" saved to Register!`);
        fillDisk();
        await typeCheque(s, 'Yak', '500');
        await (await s.byText('button', 'Save Cheque to Register')).click();
        await toast(s, FULL);
        check(/\]\[WARN\] the disk that holds \S+ has \d+ bytes free, \d+ are needed: the page's change is not stored\n/.test(app.log()),
          `no line about the change not stored:\n${app.log()}`);
        // The page keeps the change; what the web view holds is what its disk holds.
        equal(payees(await registerRows(s)), [CHEQUE.payee, 'Yak'], 'the register shown');
        await closeRegister(s);
        equal(await storedPayees(s), [CHEQUE.payee], 'the register the web view holds');

        await typeCheque(s, 'Zebu', '700');
        await openPrintDialog(s);
        await expectPrinters(s, [QUEUE]);
        await (await s.find('select[aria-label=Printer]')).choose(QUEUE);
        // Not refused: the cheque goes to the printer, and the message says its record was lost.
        const line = await printChequeNow(s);
        equal(line.state, 'success', `the status line (${line.message})`);
        await toast(s, PRINT_NOT_STORED);
        equal(await storedPayees(s), [CHEQUE.payee], 'the register the web view holds after the print');
        await closePrintDialog(s);

        // Closed on the full disk: the close names the change that is not stored, and the window stays.
        const closed = run(opts.x11, ['close', TITLE, '10']);
        check(closed.status === 0, `closing the window: ${closed.stderr}`);
        await waitFor('the close\'s question', async () => app.log().includes(KEPT_OPEN));
        equal(payees(await registerRows(s)), [CHEQUE.payee, 'Yak', 'Zebu'], 'the register shown after the close was declined');
        await closeRegister(s);

        // Room again, and the window closed with no change made since: the close stores the register first.
        fs.rmSync(filler);
        equal(await app.quit(), 0, 'the exit code');
      });
    }],
    ['a print on a full disk, space freed, the window closed with no other change: the next start records it', async () => {
      await withApp(opts, user, 'kept', async (app) => {
        const s = app.session;
        fillDisk();
        await typeCheque(s, 'Bison', '300');
        await openPrintDialog(s);
        await expectPrinters(s, [QUEUE]);
        await (await s.find('select[aria-label=Printer]')).choose(QUEUE);
        const line = await printChequeNow(s);
        equal(line.state, 'success', `the status line (${line.message})`);
        await toast(s, PRINT_NOT_STORED);
        equal(keptPrints().map((p) => [p.cheque.payee, p.printed]), [['Bison', true]], 'the prints kept in the data folder');
        await closePrintDialog(s);
        fs.rmSync(filler);
        equal(await app.quit(), 0, 'the exit code');
      });
      await withApp(opts, user, 'recorded', async (app) => {
        const s = app.session;
        await waitFor('the kept print in the register', async () => (await storedPayees(s)).includes('Bison'));
        const bison = (await stored(s, 'cheque_desktop_records')).find((r) => r.payee === 'Bison');
        equal(bison.status, 'printed', 'the kept print\'s status');
        await waitFor('the kept print to be let go', async () => keptPrints().length === 0);
        equal(await app.quit(), 0, 'the exit code');
      });
    }],
    ['a start on a full disk: the window says so before any page, and nothing of the register is touched', async () => {
      // A lock file that is gone (a tidy-up) takes a block of the disk anew.
      fs.rmSync(path.join(folder, 'instance.lock'));
      fillDisk();
      const before = registerFiles();
      // The notice is closed at once, as a user closes it before freeing any space.
      const r = run(opts.x11, ['maps', '--', opts.app], { env: { ...userEnv(user), VANTREL_TEST_START_ANSWER: 'no' } });
      equal(r.stdout.trim().split('\n').at(-1), 'maps=1 exit=0', 'windows mapped (the notice alone) and the exit code');
      check((r.stdout + r.stderr).includes(`cannot write ${folder}/instance.lock: No space left on device`), `no warning in the output:\n${r.stdout}${r.stderr}`);
      check(new RegExp(`\\]\\[WARN\\] the register is not opened: ${REFUSED.source}\\n`).test(r.stdout), `no line about the refusal:\n${r.stdout}`);
      equal(registerFiles(), before, 'the register\'s files after the start on a full disk');
    }],
    ['the window closed before space was freed: with room again, every cheque is there at the next start', async () => {
      fs.rmSync(filler);
      await withApp(opts, user, 'room', async (app) => {
        equal(payees(await registerRows(app.session)), ['Bison', CHEQUE.payee, 'Yak', 'Zebu'], 'the register after the restart');
        equal(await app.quit(), 0, 'the exit code');
      });
    }],
  ]);
} finally {
  run('umount', ['--lazy', user.data]);
  await removeWhenIdle(root);
}
