// Stored cheques whose printed texts the paper cannot take as shown, in the desktop window
// (WebKitGTK): a Sinhala payee, a payee of 120 characters and figures too wide for their box.
// Loaded from the register, neither Print Cheque button nor the print dialog prints them, each
// says why, and the editor names the field beside it; a payee typed short enough prints again.
import fs from 'node:fs';
import path from 'node:path';
import { equal, makeUser, options, removeWhenIdle, seedStorage, story, withApp } from './fixture.mjs';
import { chord, KEY, waitFor } from './webdriver.mjs';
import { closePrintDialog, openPrintDialog, printDialogState } from './workspace.mjs';

const opts = options();
const PRINT_DIALOG = '[role=dialog][aria-label="Print Cheque Preview"]';
const LONG_PAYEE =
  'The Board of Trustees of the Sri Lanka Ceylon Electricity Board Employees Provident Fund, Colombo 07, Account No 1234567890';

const record = (id, payee, amount, amountInWords) => ({
  id, bankId: 'sri-lanka-cts-standard', bankName: 'Standard Sri Lanka CTS (180mm × 90mm)', chequeType: 'account_payee',
  date: '2026-06-15', payee, amount, amountInWords, status: 'saved', createdAt: '2026-06-01T00:00:00.000Z',
});

const CASES = [
  {
    record: record('rec-3', 'ශ්‍රී ලංකා ටෙලිකොම් පීඑල්සී', 2500, 'Two Thousand Five Hundred Rupees and Zero Cents Only'),
    field: 'payee',
    reason: `Cannot print: the payee has characters the cheque's print fonts cannot show: "ශ" U+0DC1, "්" U+0DCA, U+200D, ….`,
  },
  {
    record: record('rec-2', LONG_PAYEE, 2500, 'Two Thousand Five Hundred Rupees and Zero Cents Only'),
    field: 'payee',
    reason: /^Cannot print: the payee is \d+ characters too long for its line before "or Bearer"\.$/,
  },
  {
    record: record('rec-1', 'Sri Lanka Telecom', 1_000_000_000, 'One Billion Rupees and Zero Cents Only'),
    field: 'amount',
    reason: 'Cannot print: the amount in figures is 47.1 mm wide; its box holds 46 mm.',
  },
];

const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-refusals-'));
const user = makeUser(root);

// Each state is sent as JSON text: WebKit's driver does not keep the order of an object's keys.

/** Each Print Cheque button of the workspace with the reason it gives, and each box's note. */
async function editorState(s) {
  return JSON.parse(await s.execute(`const note = (id) => {
      const ref = document.getElementById(id).getAttribute('aria-describedby');
      return ref ? document.getElementById(ref).textContent : null;
    };
    const buttons = [...document.querySelectorAll('[data-workspace] button')].filter((b) => b.innerText.trim() === 'Print Cheque');
    return JSON.stringify({
      payee: document.querySelector('#payee').value,
      buttons: buttons.map((b) => ({ disabled: b.disabled, title: b.title })),
      notes: { payee: note('payee'), amount: note('amount'), words: note('amount-words') },
    });`));
}

/** Presses a button of the register's row for `payee`, opening the register first. */
async function pressInRow(s, payee, title) {
  await (await s.find('button[title="Open Cheque Register & View Saved Cheques"]')).click();
  await s.byText('h2', 'Cheque Register & Saved Cheques');
  for (const row of await s.findAll('[data-testid=register-row]')) {
    if ((await row.text()).includes(payee)) return (await row.find(`button[title="${title}"]`)).click();
  }
  throw new Error(`no register row for ${payee}`);
}

const matches = (reason, text) => (reason instanceof RegExp ? reason.test(text ?? '') : reason === text);

try {
  await story('print refusals', [
    ['the stored records', () => withApp(opts, user, 'seed', async (app) => {
      await seedStorage(app.session, { cheque_desktop_records: JSON.stringify(CASES.map((c) => c.record)) });
      equal(await app.quit(), 0, 'the exit code');
    })],
    ['texts the paper cannot take: no print from the editor, the header or the print dialog, and a short payee prints', () => withApp(opts, user, 'refusals', async (app) => {
      const s = app.session;
      await s.find('#amount');
      for (const c of CASES) {
        await pressInRow(s, c.record.payee, 'Load this cheque into editor');
        await waitFor(`the record of ${c.record.id} in the editor`, async () => (await editorState(s)).payee === c.record.payee);
        const editor = await editorState(s);
        const reason = editor.notes[c.field];
        equal(matches(c.reason, reason), true, `the ${c.field} note of ${c.record.id}: ${reason}`);
        equal(editor.notes, { payee: null, amount: null, words: null, [c.field]: reason }, `the notes of ${c.record.id}`);
        equal(editor.buttons, [{ disabled: true, title: reason }, { disabled: true, title: reason }], `the buttons for ${c.record.id}`);

        await pressInRow(s, c.record.payee, 'Print this cheque');
        await s.find(PRINT_DIALOG);
        equal(await printDialogState(s), { refusal: reason, 'Print Cheque Now': true, 'Print Dialog': true, 'Test Sheet': false }, `the print dialog for ${c.record.id}`);
        await closePrintDialog(s);
      }

      // The long payee, replaced by real key presses with one that fits.
      await pressInRow(s, LONG_PAYEE, 'Load this cheque into editor');
      await waitFor('the long payee in the editor', async () => (await editorState(s)).payee === LONG_PAYEE);
      await (await s.find('#payee')).click();
      await s.perform([...chord(KEY.Control, 'a'), ...[...'Provident Fund'].flatMap((ch) => [{ type: 'keyDown', value: ch }, { type: 'keyUp', value: ch }])]);
      await waitFor('the short payee', async () => (await editorState(s)).payee === 'Provident Fund');
      equal(await editorState(s), {
        payee: 'Provident Fund',
        buttons: [{ disabled: false, title: '' }, { disabled: false, title: '' }],
        notes: { payee: null, amount: null, words: null },
      }, 'the editor with a payee that fits');
      await openPrintDialog(s);
      equal(await printDialogState(s), { refusal: null, 'Print Cheque Now': false, 'Print Dialog': false, 'Test Sheet': false }, 'the print dialog once the payee fits');
      await closePrintDialog(s);
    })],
  ]);
} finally {
  await removeWhenIdle(root);
}
