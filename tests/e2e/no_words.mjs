// A stored cheque whose amount the Indian scale cannot word, in the desktop window (WebKitGTK):
// loaded from the register it has no words, neither Print Cheque button nor the print dialog
// prints it, and each says why; real Backspace presses cut the amount down until it has words,
// and then it prints again.
import fs from 'node:fs';
import path from 'node:path';
import { check, equal, makeUser, options, removeWhenIdle, seedStorage, story, withApp } from './fixture.mjs';
import { KEY, press, waitFor } from './webdriver.mjs';
import { closePrintDialog, openPrintDialog, printDialogState, registerRows } from './workspace.mjs';

const opts = options();
const TOO_LARGE = 'Cannot print: the amount is too large to write in words on the Indian scale (at most Rs. 9,999,999,999.99).';
const LARGEST_WORDED = 9_999_999_999.99;
// The stored record the Chromium test loads too, with an amount of its own: its cents give
// Backspace presses that leave the rupees past the words before one brings them within, to words
// that keep to the leaf's two lines; printed without stars, its ten-digit figures keep to their box.
const RECORD = {
  ...JSON.parse(fs.readFileSync(path.join(opts.frontend, 'tests/browser/fixtures/unworded-record.json'), 'utf8')),
  amount: 20_000_000_000.25,
};
const CUT_DOWN = '2000000000';
const WORDS = 'Two Hundred Crores Rupees and Zero Cents Only';
const PRINT_DIALOG = '[role=dialog][aria-label="Print Cheque Preview"]';

const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-no-words-'));
const user = makeUser(root);

// Each state is sent as JSON text: WebKit's driver does not keep the order of an object's keys.

/** The editor's amount and words, and each Print Cheque button of the workspace with the reason it gives. */
async function editorState(s) {
  return JSON.parse(await s.execute(`const text = (el) => (el ? el.innerText.trim() : null);
    const buttons = [...document.querySelectorAll('[data-workspace] button')].filter((b) => b.innerText.trim() === 'Print Cheque');
    return JSON.stringify({
      amount: document.querySelector('#amount').value,
      words: document.querySelector('#amount-words').value,
      buttons: buttons.map((b) => ({ disabled: b.disabled, title: b.title })),
      refusal: text(document.querySelector('#print-refusal')),
    });`));
}

const refused = (amount) => ({ amount, words: '', buttons: [{ disabled: true, title: TOO_LARGE }, { disabled: true, title: TOO_LARGE }], refusal: TOO_LARGE });

async function openFromRegister(s, title) {
  const rows = await registerRows(s);
  check(rows.length === 1 && rows[0].text.includes(RECORD.payee), `the register shows ${JSON.stringify(rows)}`);
  await (await s.find(`button[title="${title}"]`)).click();
}

try {
  await story('no words', [
    // The page reads its stored values as it starts, and is never loaded anew: a start before stores them.
    ['the stored record and the Indian scale', () => withApp(opts, user, 'seed', async (app) => {
      await seedStorage(app.session, {
        cheque_desktop_records: JSON.stringify([RECORD]),
        cheque_desktop_calibration: JSON.stringify({ numberingScale: 'indian', addStarProtection: false }),
      });
      equal(await app.quit(), 0, 'the exit code');
    })],
    ['an amount the stored Indian scale cannot word: no print from the editor, the header or the print dialog, and a cut-down amount prints', () => withApp(opts, user, 'no-words', async (app) => {
      const s = app.session;
      await s.find('#amount');

      await openFromRegister(s, 'Load this cheque into editor');
      await waitFor('the record in the editor', async () => (await editorState(s)).amount === String(RECORD.amount));
      equal(await editorState(s), refused(String(RECORD.amount)), 'the editor with the record loaded');

      // The workspace's buttons print nothing; the register's own print opens the dialog, which refuses too.
      await openFromRegister(s, 'Print this cheque');
      await s.find(PRINT_DIALOG);
      equal(await printDialogState(s), { refusal: TOO_LARGE, 'Print Cheque Now': true, 'Print Dialog': true, 'Test Sheet': false }, 'the print dialog');
      await closePrintDialog(s);

      // Real key presses: a digit past the words is still refused, each Backspace is taken.
      await (await s.find('#amount')).click();
      await s.perform([...press(KEY.Home), ...press('9'), ...press(KEY.End)]);
      equal(await editorState(s), refused(String(RECORD.amount)), 'the editor after a digit typed at the start');
      const steps = [];
      for (let amount = String(RECORD.amount); Number(amount) > LARGEST_WORDED; ) {
        await s.perform(press(KEY.Backspace));
        const now = (await editorState(s)).amount;
        check(now === amount.slice(0, -1), `Backspace at the end of "${amount}" left "${now}"`);
        amount = now;
        steps.push(amount);
        if (Number(amount) > LARGEST_WORDED) equal(await editorState(s), refused(amount), `the editor at "${amount}"`);
      }
      equal(steps, ['20000000000.2', '20000000000.', '20000000000', CUT_DOWN], 'the amount after each Backspace');
      await waitFor('the words of the cut-down amount', async () => (await editorState(s)).words === WORDS);
      equal(await editorState(s), { amount: CUT_DOWN, words: WORDS, buttons: [{ disabled: false, title: '' }, { disabled: false, title: '' }], refusal: null }, 'the editor once the amount has words');

      await openPrintDialog(s);
      equal(await printDialogState(s), { refusal: null, 'Print Cheque Now': false, 'Print Dialog': false, 'Test Sheet': false }, 'the print dialog once the amount has words');
      await closePrintDialog(s);
    })],
  ]);
} finally {
  await removeWhenIdle(root);
}
