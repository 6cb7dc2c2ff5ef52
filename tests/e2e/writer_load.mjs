// The page's PDF writer is loaded on first use. Here its first loads are cut off in the desktop
// window (a test switch of the scheme handler): a print then says what went wrong in words a
// user understands, prints nothing and records nothing, and the next print loads it and prints.
import fs from 'node:fs';
import path from 'node:path';
import { check, equal, jobFiles, makeUser, options, printedFile, removeWhenIdle, story, stored, startWriteBack, storedValues, toast, withApp } from './fixture.mjs';
import { waitFor } from './webdriver.mjs';
import { CHEQUE, closePrintDialog, expectPrinters, fillCheque, onlyRecord, openPrintDialog, printChequeNow } from './workspace.mjs';

const QUEUE = 'Vantrel_PDF';
const WRITER_UNAVAILABLE = 'The print component could not be loaded. Try again; if this keeps happening, restart Vantrel.';
const opts = options();
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-writer-'));
const cutOff = path.join(root, 'writer-cut-off');

try {
  await story('writer load', [
    ['a print while the writer cannot be loaded says so; once it can, the next print prints', async () => {
      fs.writeFileSync(cutOff, '');
      const user = makeUser(path.join(root, 'user'));
      user.env = { VANTREL_TEST_FAIL_FETCH: '/assets/writer.js', VANTREL_TEST_FAIL_FETCH_WHILE: cutOff };
      await withApp(opts, user, 'writer', async (app) => {
        const s = app.session;
        const cut = () => app.log().split('\n').filter((l) => l.includes('test hook: the request for vantrel://localhost/assets/writer.js')).length;
        // The page prepares the writer in its first spare moment: that load fails first.
        await waitFor('the first load of the writer to fail', () => cut() === 1);
        await fillCheque(s);
        await openPrintDialog(s);
        await expectPrinters(s, [QUEUE]);
        await (await s.find('select[aria-label=Printer]')).choose(QUEUE);
        await startWriteBack(s);
        const before = await storedValues(s, ['cheque_desktop_records']);

        // The engine fetches the file again rather than keep the failed load.
        const failed = await printChequeNow(s);
        equal([failed, cut()], [{ state: 'error', message: WRITER_UNAVAILABLE }, 2], 'the status line and the loads cut off');
        equal(await storedValues(s, ['cheque_desktop_records']), before, 'the register after the failed print');
        equal(jobFiles(user).length, 0, 'print files written');

        fs.rmSync(cutOff);
        const printed = await printChequeNow(s);
        equal([printed, cut()], [{ state: 'success', message: 'Cheque sent directly to printer successfully.' }, 2], 'the status line of the next print and the loads cut off');
        await toast(s, 'Cheque recorded as Printed in Register');
        const record = onlyRecord(await stored(s, 'cheque_desktop_records'));
        equal([record.status, record.payee, record.amount], ['printed', CHEQUE.payee, CHEQUE.amount], 'the recorded cheque');
        const out = await printedFile(QUEUE);
        check(fs.readFileSync(out).subarray(0, 5).toString() === '%PDF-', 'the queue\'s page is not a PDF');
        await closePrintDialog(s);
        equal(await app.quit(), 0, 'the exit code');
      });
    }],
  ]);
} finally {
  await removeWhenIdle(root);
}
