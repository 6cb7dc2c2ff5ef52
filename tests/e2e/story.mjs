// A new user's first cheque, in the installed application on a private X server and a private
// CUPS server with one cups-pdf queue: from empty data to paper, the register and its CSV, and
// everything still there after a second start while it ran and after it was closed and started again.
import fs from 'node:fs';
import path from 'node:path';
import {
  STORAGE_KEYS, removeWhenIdle, check, composeReference, equal, jobFiles, makeUser, options, pageFacts, pageText, printedFile,
  queueFolder, run, story, storedValues, stored, toast, todayIn, userEnv, withApp, words,
} from './fixture.mjs';
import {
  CHEQUE, activeTemplateName, closePrintDialog, closeRegister, createBankTemplate, expectPrinters, fillCheque,
  noToast, onlyRecord, openPrintDialog, printChequeNow, registerRows, saveCheque, saveSettings, shiftRight, suggestions,
} from './workspace.mjs';
import { waitFor } from './webdriver.mjs';

const QUEUE = 'Vantrel_PDF';
const TOLERANCE_MM = 0.5;

const opts = options();
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-story-'));
const user = makeUser(root);
const tz = userEnv(user).TZ;

/**
 * Every word the reference page has once, found once on the printed page at the same place.
 * `along` is the page axis the text runs on (the leaf is turned for a date-first feed). Along
 * the text both ends of a word must match, so any scaling shows; across it only the middle,
 * because the printed page's substitute fonts declare other ascents and descents.
 */
function samePlaces(reference, printed, along) {
  const once = (list) => {
    const counts = new Map();
    for (const w of list) counts.set(w.text, (counts.get(w.text) ?? 0) + 1);
    return new Map(list.filter((w) => counts.get(w.text) === 1).map((w) => [w.text, w]));
  };
  const across = along === 'y' ? 'x' : 'y';
  const measures = (w) => ({
    [`${along}0`]: w[`${along}0`],
    [`${along}1`]: w[`${along}1`],
    [`${across} middle`]: (w[`${across}0`] + w[`${across}1`]) / 2,
  });
  const want = once(reference);
  const got = once(printed);
  const compared = [];
  for (const [text, w] of want) {
    const p = got.get(text);
    check(p, `"${text}" is not on the printed page once; printed words: ${printed.map((x) => x.text).join(' ')}`);
    const [mp, mw] = [measures(p), measures(w)];
    for (const k of Object.keys(mw)) {
      check(Math.abs(mp[k] - mw[k]) <= TOLERANCE_MM, `"${text}" ${k}: printed at ${mp[k].toFixed(2)} mm, composed at ${mw[k].toFixed(2)} mm`);
    }
    compared.push(text);
  }
  return compared;
}

let saved; // the record as saved, before printing
let printed; // the stored values after printing
let csvPath;
let dayBeforeStart; // where the application runs, just before its first start

try {
  await story('first cheque', [
    ['a new user starts with no data', async () => {
      check(!fs.existsSync(path.join(user.data, 'lk.vantrel.desktop')), 'the data folder exists before the first start');
      dayBeforeStart = todayIn(tz);
    }],
    ['write, save and print the cheque', () => withApp(opts, user, 'first', async (app) => {
      const s = app.session;
      // The page formed its today between these two readings.
      const daysAtStart = [...new Set([dayBeforeStart, todayIn(tz)])];
      equal(await activeTemplateName(s), 'Standard Sri Lanka CTS (180mm × 90mm)', 'the template of a new user');
      equal((await stored(s, 'cheque_desktop_records')), [], 'the register of a new user');

      await createBankTemplate(s);
      await toast(s, `Created template "${CHEQUE.bank.name}"`);
      await shiftRight(s, 2 * CHEQUE.shiftMm);
      await saveSettings(s);
      equal(await activeTemplateName(s), CHEQUE.bank.name, 'the active template after creating it');
      const picture = await s.execute(`return [...document.querySelectorAll('img')].map((i) => [i.getAttribute('src'), i.naturalWidth]);`);
      check(picture.some(([src, w]) => src === CHEQUE.bank.picture && w > 0), `the bank's leaf picture is not drawn: ${JSON.stringify(picture)}`);
      equal((await stored(s, 'cheque_desktop_calibration')).horizontalOffset, CHEQUE.shiftMm, 'the stored horizontal shift');

      await fillCheque(s);
      if (opts.shots) {
        await noToast(s);
        fs.writeFileSync(path.join(opts.shots, 'workspace.png'), await s.screenshot());
      }
      await saveCheque(s);
      await toast(s, `Cheque for "${CHEQUE.payee}" saved to Register!`);
      saved = onlyRecord(await stored(s, 'cheque_desktop_records'));
      check(/^rec-\d+$/.test(saved.id), `record id ${saved.id}`);
      equal(
        [saved.status, saved.payee, saved.amount, saved.amountInWords, saved.date, saved.chequeType, saved.bankName],
        ['saved', CHEQUE.payee, CHEQUE.amount, CHEQUE.words, CHEQUE.date, CHEQUE.chequeType, CHEQUE.bank.name],
        'the saved record',
      );

      // Started again from the menu while it runs: no second window over the same register.
      const before = await storedValues(s);
      const again = run(opts.x11, ['maps', '--', opts.app], { env: userEnv(user) });
      equal(again.stdout.trim().split('\n').at(-1), 'maps=0 exit=0', 'windows mapped and the exit code of a second start');
      equal(again.stderr, `vantrel: Vantrel is already running over ${path.join(user.data, 'lk.vantrel.desktop')} (process ${app.pid()})\n`, 'what a second start says');
      equal(await storedValues(s), before, 'the stored values after a second start');

      await openPrintDialog(s);
      const choice = await expectPrinters(s, [QUEUE]);
      equal(choice.selected, QUEUE, 'the printer chosen from the CUPS list');
      await (await s.find('select[aria-label=Printer]')).choose(QUEUE);
      equal((await stored(s, 'cheque_desktop_calibration')).selectedPrinter, QUEUE, 'the stored printer');
      const status = await printChequeNow(s);
      equal(status, { state: 'success', message: 'Cheque sent directly to printer successfully.' }, 'the status line');
      await toast(s, 'Cheque recorded as Printed in Register');
      if (opts.shots) fs.writeFileSync(path.join(opts.shots, 'print-dialog.png'), await s.screenshot());
      await closePrintDialog(s);

      const record = onlyRecord(await stored(s, 'cheque_desktop_records'));
      equal([record.id, record.status, record.createdAt], [saved.id, 'printed', saved.createdAt], 'the record after printing');
      check(!Number.isNaN(Date.parse(record.printedAt)) && record.printedAt >= saved.createdAt, `printedAt ${record.printedAt}`);
      const rows = await registerRows(s);
      equal(rows.map((r) => r.badge), ['Printed'], 'the register badges');
      check(rows[0].text.includes(CHEQUE.payee) && rows[0].text.includes(`Rs. ${CHEQUE.figures}`), `the register row: ${rows[0].text}`);

      // The register names the file by its own today, formed when the page started: a run that
      // passes midnight where the application runs still finds it.
      const exportButton = await s.find('button[title="Export Cheque Register to CSV"]');
      const fileName = await exportButton.attribute('data-download');
      check(daysAtStart.some((day) => fileName === `cheque_register_${day}.csv`), `the export's name ${fileName}, days at start ${daysAtStart}`);
      await exportButton.click();
      csvPath = path.join(user.downloads, fileName);
      await waitFor(`the export ${csvPath}`, () => fs.existsSync(csvPath) && /download saved to/.test(app.log()));
      await closeRegister(s);
      printed = await storedValues(s);
      equal(await app.quit(), 0, 'the exit code after closing the window');
    })],
    ['the page from the queue holds the cheque where it was composed, unscaled on A4', async () => {
      const out = await printedFile(QUEUE);
      const facts = pageFacts(out);
      equal(facts.pages, 1, 'pages printed');
      check(Math.abs(facts.widthMm - 210) <= TOLERANCE_MM && Math.abs(facts.heightMm - 297) <= TOLERANCE_MM, `page size ${facts.widthMm} x ${facts.heightMm} mm`);
      const text = pageText(out).replace(/\s+/g, ' ');
      for (const wanted of [`** ${CHEQUE.payee} **`, `** ${CHEQUE.figures} **`, 'One Hundred Twenty Five Thousand']) {
        check(text.includes(wanted), `"${wanted}" is not on the printed page: ${text}`);
      }

      const reference = path.join(root, 'reference.pdf');
      await composeReference(opts.frontend, async ({ pdf, model }) => {
        const template = { ...model.STANDARD_TEMPLATE, id: 'reference', name: CHEQUE.bank.name, bgImage: CHEQUE.bank.picture };
        const calibration = { ...model.DEFAULT_CALIBRATION, horizontalOffset: CHEQUE.shiftMm, selectedPrinter: QUEUE };
        const data = {
          bankId: template.id, chequeType: CHEQUE.chequeType, date: CHEQUE.date, payee: CHEQUE.payee,
          amount: CHEQUE.amount, amountInWords: CHEQUE.words,
        };
        const job = await pdf.buildChequeJob(data, template, calibration, 'date-first', 'center');
        fs.writeFileSync(reference, job.bytes);
      });
      const compared = samePlaces(words(reference), words(out), 'y');
      for (const w of ['Lanka', 'Telecom', 'Hundred', 'Thousand', 'Cents', CHEQUE.figures]) {
        check(compared.includes(w), `"${w}" was not compared; compared: ${compared.join(' ')}`);
      }
      equal(jobFiles(user).length, 1, 'print files written');
      check(!fs.existsSync(user.viewerLog), 'the system viewer was started for a printed cheque');
      if (opts.shots) {
        run('pdftoppm', ['-png', '-r', '72', '-singlefile', out, path.join(opts.shots, 'printed-cheque')]);
      }
    }],
    ['the export holds the register, byte for byte', async () => {
      const expected = [
        'ID,Cheque No,Date,Bank,Payee,Amount (LKR),Status,Cheque Type,Created At',
        `${saved.id},-,${CHEQUE.date},"${CHEQUE.bank.name}","${CHEQUE.payee}",125000.50,printed,${CHEQUE.chequeType},${saved.createdAt}`,
      ].join('\n');
      equal(fs.readFileSync(csvPath, 'utf8'), expected, 'the CSV file');
      equal(fs.readdirSync(user.downloads), [path.basename(csvPath)], 'the Downloads folder');
    }],
    ['started again, the template, payees, calibration and register are all there', () => withApp(opts, user, 'again', async (app) => {
      const s = app.session;
      equal(await storedValues(s), printed, 'the stored values after a new start');
      equal(await activeTemplateName(s), CHEQUE.bank.name, 'the active template');
      await (await s.find('#payee')).click();
      await waitFor('the payee suggestions', async () => (await suggestions(s)).includes(CHEQUE.payee));
      equal(await suggestions(s), ['Ceylon Electricity Board', 'Sri Lanka Telecom', 'National Water Supply'], 'the saved payees');
      await (await s.find('button[aria-label="Cheque Book Templates & Custom Sizes"]')).click();
      await (await s.byText('button', 'Printer Calibration')).click();
      equal(await (await s.find('input[type=range][id="Horizontal Print Shift"]')).property('value'), String(CHEQUE.shiftMm), 'the shift shown');
      await (await s.byText('button', 'Cancel')).click();
      const rows = await registerRows(s);
      equal(rows.map((r) => r.badge), ['Printed'], 'the register after a new start');
      const calibration = JSON.parse(printed.cheque_desktop_calibration);
      equal([calibration.selectedPrinter, calibration.feedStyle, calibration.trayAlignment], [QUEUE, 'date-first', 'center'], 'the stored printer choices');
      // The payee list is stored only once it changes; until then the three built-in names stand.
      for (const key of STORAGE_KEYS.filter((k) => k !== 'cheque_desktop_payees')) check(printed[key] !== null, `${key} was never stored`);
      await closeRegister(s);
      equal(await app.quit(), 0, 'the exit code of the second run');
    })],
  ]);
  check(fs.readdirSync(queueFolder(QUEUE)).length === 1, 'the queue printed more than one page');
} finally {
  await removeWhenIdle(root);
}
