// Printing when the machine does not play along, in the installed application on a private X
// server and a private CUPS server: a queue that refuses jobs (with and without a system
// viewer to fall back to), and no printer at all.
import fs from 'node:fs';
import path from 'node:path';
import { check, equal, jobFiles, removeWhenIdle, makeUser, options, queueFolder, run, story, stored, storedValues, toast, withApp } from './fixture.mjs';
import {
  CHEQUE, SAMPLE_PRINTERS, expectPrinters, fillCheque, onlyRecord, openPrintDialog, printChequeNow,
} from './workspace.mjs';
import { waitFor } from './webdriver.mjs';

const QUEUE = 'Vantrel_PDF';
const opts = options();
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-faults-'));

/** Writes the cheque, opens the print dialog, picks `queue` and prints; the status line. */
async function printTo(s, queue) {
  await fillCheque(s);
  await openPrintDialog(s);
  await expectPrinters(s, [queue]);
  await (await s.find('select[aria-label=Printer]')).choose(queue);
  return printChequeNow(s);
}

function nothingPrinted() {
  equal(fs.readdirSync(queueFolder(QUEUE)), [], 'pages from the queue');
  equal(run('lpstat', ['-o']).stdout.trim(), '', 'jobs held by the server');
}

try {
  await story('print faults', [
    ['the queue refuses jobs', async () => {
      const r = run('cupsreject', [QUEUE]);
      check(r.status === 0, `cupsreject: ${r.stderr}`);
    }],
    ['the engine fails, the system viewer shows the cheque, and it counts as printed', async () => {
      const user = makeUser(path.join(root, 'refused'));
      await withApp(opts, user, 'refused', async (app) => {
        const s = app.session;
        equal(await printTo(s, QUEUE), { state: 'success', message: 'Cheque dispatched to printer.' }, 'the status line');
        await toast(s, 'Cheque recorded as Printed in Register');
        const record = onlyRecord(await stored(s, 'cheque_desktop_records'));
        equal([record.status, record.payee, record.amount], ['printed', CHEQUE.payee, CHEQUE.amount], 'the recorded cheque');
        const jobs = jobFiles(user);
        equal(jobs.length, 1, 'print files written');
        // The viewer is started without waiting for it: its record may land a moment after the answer.
        const viewed = await waitFor('the system viewer', () => {
          const text = fs.existsSync(user.viewerLog) ? fs.readFileSync(user.viewerLog, 'utf8') : '';
          return text.endsWith('\n') && text;
        });
        equal(viewed, `${jobs[0]}\n`, 'what the system viewer was asked to open');
        check(fs.readFileSync(jobs[0]).subarray(0, 5).toString() === '%PDF-', 'the file handed to the viewer is not a PDF');
        nothingPrinted();
        equal(await app.quit(), 0, 'the exit code');
      });
    }],
    ['with no system viewer either, the failure is shown and nothing is recorded', async () => {
      const user = makeUser(path.join(root, 'no-viewer'), { viewer: false });
      await withApp(opts, user, 'no-viewer', async (app) => {
        const s = app.session;
        const before = await storedValues(s, ['cheque_desktop_records']);
        const status = await printTo(s, QUEUE);
        equal(status.state, 'error', `the status line state (${status.message})`);
        check(/^Failed to open PDF with the system viewer: .+ \(os error \d+\)$/.test(status.message), `the status line: ${status.message}`);
        equal(await storedValues(s, ['cheque_desktop_records']), before, 'the register after the failed print');
        equal((await s.findAll('[role=status][aria-live=polite]')).length, 0, 'toasts after the failed print');
        equal(jobFiles(user).length, 1, 'print files written');
        nothingPrinted();
        equal(await app.quit(), 0, 'the exit code');
      });
    }],
    ['with no printer at all, the dialog offers the sample list and stores no choice', async () => {
      const r = run('lpadmin', ['-x', QUEUE]);
      check(r.status === 0, `lpadmin -x: ${r.stderr}`);
      equal(run('lpstat', ['-e']).stdout.trim(), '', 'queues left');
      const user = makeUser(path.join(root, 'none'));
      await withApp(opts, user, 'none', async (app) => {
        const s = app.session;
        await fillCheque(s);
        await openPrintDialog(s);
        const choice = await expectPrinters(s, SAMPLE_PRINTERS);
        equal(choice.selected, 'Default System Printer', 'the chosen sample printer');
        const calibration = await stored(s, 'cheque_desktop_calibration');
        equal(calibration?.selectedPrinter ?? '', '', 'the stored printer');
        equal(await app.quit(), 0, 'the exit code');
      });
    }],
  ]);
} finally {
  await removeWhenIdle(root);
}
