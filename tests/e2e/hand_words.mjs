// Words typed by hand that no longer follow the amount, in the installed application on a private
// X server and a private CUPS server, with real key presses: a space typed and deleted leaves the
// words automatic; words left behind by a new amount are marked in the editor; "Print Cheque Now"
// asks once, naming both, Enter goes back without printing, and the confirmed words print as typed.
import fs from 'node:fs';
import path from 'node:path';
import { check, equal, makeUser, options, pageText, printedFile, queueFolder, removeWhenIdle, story, stored, withApp } from './fixture.mjs';
import { KEY, chord, press, waitFor } from './webdriver.mjs';
import { expectPrinters, noToast, openPrintDialog } from './workspace.mjs';

const QUEUE = 'Vantrel_PDF';
const W2500 = 'Two Thousand Five Hundred Rupees and Zero Cents Only';
const W25000 = 'Twenty Five Thousand Rupees and Zero Cents Only';
const CONFIRM = '[role=alertdialog][aria-label="Words Do Not Match the Amount"]';

const opts = options();
const root = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'vantrel-e2e-hand-words-'));
const user = makeUser(root);

// Each state is sent as JSON text: WebKit's driver does not keep the order of an object's keys.
async function editorState(s) {
  return JSON.parse(await s.execute(`const note = document.querySelector('#words-mismatch');
    return JSON.stringify({
      words: document.querySelector('#amount-words').value,
      auto: [...document.querySelectorAll('button')].every((b) => b.innerText.trim() !== 'Auto'),
      note: note ? note.innerText.replace(/\\s+/g, ' ').trim() : null,
    });`));
}

async function confirmState(s) {
  return JSON.parse(await s.execute(`const d = document.querySelector('${CONFIRM}');
    const text = (id) => d.querySelector('[data-testid=' + id + ']').innerText.trim();
    return JSON.stringify({ typed: text('typed-words'), figures: text('figures'), own: text('own-words'), focus: document.activeElement.innerText.trim() });`));
}

/** Replaces the text of a box with `text`, key by key. */
async function retype(s, css, text) {
  await (await s.find(css)).click();
  await s.perform(chord(KEY.Control, 'a'));
  await s.typeKeys(text);
}

try {
  await story('hand-typed words', [
    ['words left behind by a new amount ask before they print, and print as typed', () => withApp(opts, user, 'hand-words', async (app) => {
      const s = app.session;
      // A payee no saved name matches: no suggestion list over the boxes below.
      await retype(s, '#payee', 'Dialog Axiata PLC');
      await retype(s, '#amount', '2500');
      await waitFor('the words of 2500', async () => (await editorState(s)).words === W2500);

      await (await s.find('#amount-words')).click();
      await s.perform([...press(KEY.End), ...press(' '), ...press(KEY.Backspace)]);
      equal(await editorState(s), { words: W2500, auto: true, note: null }, 'the words after a space typed and deleted');
      await retype(s, '#amount', '25000');
      await waitFor('the words of 25000', async () => (await editorState(s)).words === W25000);

      await retype(s, '#amount-words', W2500);
      equal(await editorState(s), {
        words: W2500, auto: false,
        note: `These words were typed by hand and do not follow the amount (Rs. 25,000.00). Use the amount's words: ${W25000}`,
      }, 'the editor with the words of 2500 beside 25,000.00');

      await openPrintDialog(s);
      await expectPrinters(s, [QUEUE]);
      await (await s.find('select[aria-label=Printer]')).choose(QUEUE);
      await noToast(s);
      await (await s.byText('button', 'Print Cheque Now')).click();
      await s.find(CONFIRM);
      equal(await confirmState(s), { typed: W2500, figures: 'Rs. 25,000.00', own: W25000, focus: 'Go Back' }, 'the question');
      await s.perform(press(KEY.Enter));
      await waitFor('the question to go', async () => (await s.findAll(CONFIRM)).length === 0);
      equal((await s.findAll('[role=dialog] [role=status]')).length, 0, 'status lines after going back');
      equal(fs.readdirSync(queueFolder(QUEUE)), [], 'pages from the queue after going back');
      equal(await stored(s, 'cheque_desktop_records'), [], 'the register after going back');

      await (await s.byText('button', 'Print Cheque Now')).click();
      await (await s.byText('button', 'Print Words as Typed')).click();
      await waitFor('the print to finish', async () => {
        const [line] = await s.findAll('[role=dialog] [role=status]');
        return line && (await line.attribute('data-state')) === 'success';
      });
      const text = pageText(await printedFile(QUEUE)).replace(/\s+/g, ' ');
      for (const wanted of ['** Two Thousand Five Hundred Rupees and Zero', '** 25,000.00 **']) {
        check(text.includes(wanted), `"${wanted}" is not on the printed page: ${text}`);
      }
      check(!text.includes('Twenty Five Thousand'), `the amount's own words are on the printed page: ${text}`);
      const records = await stored(s, 'cheque_desktop_records');
      equal(records.map((r) => [r.amount, r.amountInWords, r.status]), [[25000, W2500, 'printed']], 'the register after the print');
    })],
  ]);
} finally {
  await removeWhenIdle(root);
}
