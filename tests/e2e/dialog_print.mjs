// A cheque printed from the print engine's own dialog, in the installed application on a private X
// server and a private CUPS server: the dialog stays open while the page goes on, and when it
// closes the page records what it did: printed (on the printer chosen there), or cancelled and
// nothing recorded.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { check, equal, makeUser, options, printedFile, queueFolder, removeWhenIdle, story, stored, withApp } from './fixture.mjs';
import { CHEQUE, expectPrinters, fillCheque, onlyRecord, openPrintDialog } from './workspace.mjs';
import { waitFor } from './webdriver.mjs';

const QUEUE = 'Vantrel_PDF';
const opts = options();
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-dialog-print-'));
const user = makeUser(root);
const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();

/** The status line of the print dialog, once its state is `state`. */
function statusLine(s, state) {
  return waitFor(`the status line to be ${state}`, async () => {
    const [line] = await s.findAll('[role=dialog] [role=status]');
    return (line && (await line.attribute('data-state')) === state && (await line.text()).trim()) || null;
  }, undefined, 200);
}

/** Presses "Print Dialog" and answers the engine's dialog with `key` once it shows. */
async function printFromEngineDialog(s, key) {
  await (await s.byText('button', 'Print Dialog')).click();
  const shown = await waitFor('the engine\'s print dialog', () => {
    try {
      return xdotool('search', '--onlyvisible', '--name', '^Print cheque_dialog_[0-9]+\\.pdf$').split('\n')[0];
    } catch {
      return null;
    }
  });
  // While it is open the page waits for its end, and says so.
  const waiting = 'Print dialog open: print or cancel the cheque there.';
  await waitFor('the page to wait for the dialog', async () => (await statusLine(s, 'printing')) === waiting || null);
  equal(await stored(s, 'cheque_desktop_records') ?? [], [], 'the register while the dialog is open');
  xdotool('windowfocus', '--sync', shown);
  xdotool('key', key);
}

try {
  await story('dialog print', [
    ['the queue is the server\'s default, as the dialog offers the default first', async () => {
      execFileSync('lpadmin', ['-d', QUEUE]);
    }],
    ['cancelled in the engine\'s dialog: said so, nothing printed, nothing recorded; printed: recorded on its printer', () => withApp(opts, user, 'dialog-print', async (app) => {
      const s = app.session;
      await fillCheque(s);
      await openPrintDialog(s);
      await expectPrinters(s, [QUEUE]);

      await printFromEngineDialog(s, 'Escape');
      equal(await statusLine(s, 'warning'), 'Print dialog cancelled: the cheque was not printed.', 'the status line after cancelling');
      equal(await stored(s, 'cheque_desktop_records') ?? [], [], 'the register after cancelling');
      equal(fs.readdirSync(queueFolder(QUEUE)), [], 'pages from the queue after cancelling');

      await printFromEngineDialog(s, 'Return');
      equal(await statusLine(s, 'success'), `Cheque printed from the print dialog on ${QUEUE}.`, 'the status line after printing');
      check(fs.statSync(await printedFile(QUEUE)).size > 0, 'the page printed is empty');
      const record = await waitFor('the record', async () => {
        const records = await stored(s, 'cheque_desktop_records');
        return records?.length ? onlyRecord(records) : null;
      });
      equal([record.status, record.payee, record.amount, record.printer], ['printed', CHEQUE.payee, CHEQUE.amount, QUEUE], 'the recorded cheque');
      equal(await app.quit(), 0, 'the exit code');
    })],
  ]);
} finally {
  await removeWhenIdle(root);
}
