// Printing when the machine does not play along, in the installed application on a private X
// server and a private CUPS server: a queue that refuses jobs (with and without a system
// viewer to fall back to), a print server that never answers, and no printer at all.
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { check, equal, jobFiles, removeWhenIdle, makeUser, options, queueFolder, run, story, stored, startWriteBack, storedValues, toast, withApp } from './fixture.mjs';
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

/** A print server on 127.0.0.1 that takes connections and never answers; it stops by itself. */
async function silentServer() {
  const sockets = new Set();
  const server = net.createServer((socket) => {
    sockets.add(socket);
    socket.on('data', () => {});
    socket.on('error', () => {});
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const stop = () => {
    for (const socket of sockets) socket.destroy();
    server.close();
  };
  setTimeout(stop, 300_000).unref();
  return { address: `127.0.0.1:${server.address().port}`, stop };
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
    ['the engine fails: the status line says why and that the viewer has the cheque; only "Printed" records it', async () => {
      const user = makeUser(path.join(root, 'refused'));
      await withApp(opts, user, 'refused', async (app) => {
        const s = app.session;
        await startWriteBack(s);
        const before = await storedValues(s, ['cheque_desktop_records']);
        for (const [choice, recorded] of [['Not Printed', false], ['Printed', true]]) {
          const status = choice === 'Not Printed' ? await printTo(s, QUEUE) : await printChequeNow(s);
          equal(status.state, 'warning', `the status line state (${status.message})`);
          check(/^The printer did not take the cheque: .*not accepting jobs.* The cheque is open in the system viewer: print it from there\.$/.test(status.message),
            `the status line: ${status.message}`);
          const question = await s.find('[role=alertdialog][aria-label="Was the Cheque Printed?"]');
          equal(await storedValues(s, ['cheque_desktop_records']), before, 'the register before the user answers');
          await (await s.byText('button', choice)).click();
          await waitFor('the question to go', async () => (await s.findAll('[role=alertdialog]')).length === 0);
          check(question, 'no question');
          if (!recorded) {
            equal(await storedValues(s, ['cheque_desktop_records']), before, `the register after "${choice}"`);
            continue;
          }
          await toast(s, 'Cheque recorded as Printed in Register');
          const record = onlyRecord(await stored(s, 'cheque_desktop_records'));
          equal([record.status, record.payee, record.amount, record.printer], ['printed', CHEQUE.payee, CHEQUE.amount, 'the system viewer'],
            'the recorded cheque');
        }
        const jobs = jobFiles(user).sort();
        equal(jobs.length, 2, 'print files written');
        // The viewer is started without waiting for it: its record may land a moment after the answer.
        const viewed = await waitFor('the system viewer', () => {
          const text = fs.existsSync(user.viewerLog) ? fs.readFileSync(user.viewerLog, 'utf8') : '';
          return text.split('\n').length === 3 && text;
        });
        equal(viewed.split('\n').filter(Boolean).sort(), jobs, 'what the system viewer was asked to open');
        check(fs.readFileSync(jobs[0]).subarray(0, 5).toString() === '%PDF-', 'the file handed to the viewer is not a PDF');
        check(app.log().includes(`direct print on "${QUEUE}" went to the system viewer: `), `no line for the fallback in the log:\n${app.log()}`);
        nothingPrinted();
        equal(await app.quit(), 0, 'the exit code');
      });
    }],
    ['with no system viewer either, the failure is shown and nothing is recorded', async () => {
      const user = makeUser(path.join(root, 'no-viewer'), { viewer: false });
      await withApp(opts, user, 'no-viewer', async (app) => {
        const s = app.session;
        await startWriteBack(s);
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
    ['a print server that never answers: the dialog waits with its actions disabled, names the server, records nothing', async () => {
      const server = await silentServer();
      const cups = process.env.CUPS_SERVER;
      process.env.CUPS_SERVER = server.address;
      try {
        const user = makeUser(path.join(root, 'silent'));
        await withApp(opts, user, 'silent', async (app) => {
          const s = app.session;
          await fillCheque(s);
          await openPrintDialog(s);
          await expectPrinters(s, SAMPLE_PRINTERS);  // the listing gives up on the server
          await startWriteBack(s);
          const before = await storedValues(s, ['cheque_desktop_records']);
          await (await s.byText('button', 'Print Cheque Now')).click();
          // The page answers the driver while the print waits: the window is not held.
          const waiting = await waitFor('the print to be under way', () => s.execute(`
            const line = document.querySelector('[role=dialog] [role=status]');
            if (line?.dataset.state !== 'printing') return null;
            return [...document.querySelectorAll('[role=dialog] button')]
              .filter((b) => ['Printing...', 'Test Sheet', 'A4 Ruler Test', 'Print Dialog'].includes(b.textContent.trim()))
              .map((b) => [b.textContent.trim(), b.disabled]);`));
          equal(waiting, [['Test Sheet', true], ['A4 Ruler Test', true], ['Print Dialog', true], ['Printing...', true]],
            'the print actions while the print waits');
          const status = await waitFor('the print to give up', async () => {
            const [line] = await s.findAll('[role=dialog] [role=status]');
            const state = line && await line.attribute('data-state');
            return state && state !== 'printing' && { state, message: (await line.text()).trim() };
          }, undefined, 200);
          equal(status, { state: 'error', message: `Failed to print: the print server ${server.address} did not answer` },
            'the status line');
          equal(await storedValues(s, ['cheque_desktop_records']), before, 'the register after the silent server');
          equal(jobFiles(user).length, 1, 'print files written');
          check(!fs.existsSync(user.viewerLog), 'the system viewer was asked to open the cheque');
          equal(await app.quit(), 0, 'the exit code');
        });
      } finally {
        process.env.CUPS_SERVER = cups;
        server.stop();
      }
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
