// What a user does in the workspace, as WebDriver steps on the real window.
import { check, equal } from './fixture.mjs';
import { waitFor } from './webdriver.mjs';

export const SAMPLE_PRINTERS = ['Default System Printer', 'Pantum P2500 Series', 'Epson LQ-310'];

/** The cheque every story writes. */
export const CHEQUE = {
  bank: { id: 'sampath', name: 'Sampath Bank', picture: '/bank-templates/sampath.jpeg' },
  date: '2031-08-24',
  payeeTyped: 'tele',
  payee: 'Sri Lanka Telecom',
  // The last key is a third decimal, which the amount box refuses.
  amountKeys: '125000.505',
  amountBox: '125000.50',
  amount: 125000.5,
  words: 'One Hundred Twenty Five Thousand Rupees and Fifty Cents Only',
  figures: '125,000.50',
  crossingButton: 'Crossed //',
  chequeType: 'crossed',
  shiftMm: 1,
};

/** Settings, "New Bank Template", the bank's leaf picture, "Create Template". */
export async function createBankTemplate(s, bank = CHEQUE.bank) {
  await (await s.find('button[aria-label="Cheque Book Templates & Custom Sizes"]')).click();
  await (await s.byText('button', 'New Bank Template')).click();
  await (await s.find('#create-bank')).choose(bank.id);
  equal(await (await s.find('#create-name')).property('value'), bank.name, 'the new template\'s proposed name');
  await (await s.byText('button', 'Create Template')).click();
}

/** In the open settings: the calibration tab's horizontal shift moved by arrow keys from 0. */
export async function shiftRight(s, steps) {
  await (await s.byText('button', 'Printer Calibration')).click();
  const slider = await s.find('input[type=range][id="Horizontal Print Shift"]');
  await slider.click(); // the middle of -20..20
  equal(await slider.property('value'), '0', 'the shift after a click on its middle');
  await s.typeKeys('\uE014'.repeat(steps)); // ArrowRight, 0.5 mm each
}

export async function saveSettings(s) {
  await (await s.byText('button', 'Save')).click();
  await waitFor('the settings to close', async () => (await s.findAll('#settings-title')).length === 0);
}

/** The template chooser in the header: the active template's name. */
export async function activeTemplateName(s) {
  return s.execute(`const sel = document.querySelector('header select'); return sel.options[sel.selectedIndex].text;`);
}

/**
 * Sets the date as the date field's own picker does: WebKitGTK's WebDriver does not type into
 * the parts of a date field, so the value is set and the field's input event fired.
 */
export async function setDate(s, iso) {
  const field = await s.find('#cheque-date');
  await s.execute(
    `const [el, v] = arguments;
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, v);
     el.dispatchEvent(new Event('input', { bubbles: true }));`,
    field,
    iso,
  );
  equal(await field.property('value'), iso, 'the date field');
}

/** The date strip beside the field: the eight characters the leaf's boxes get. */
export async function dateStrip(s) {
  return s.execute(`return [...document.querySelectorAll('[data-testid=date-strip-char]')].map((e) => e.textContent);`);
}

/** The suggestions offered under the payee field. */
export async function suggestions(s) {
  return s.execute(`return [...document.querySelectorAll('[role=listbox][aria-label="Recent Payees"] [role=option] > button:first-child')].map((b) => b.textContent);`);
}

/** Crossing, date, payee picked from the suggestions, amount typed key by key. */
export async function fillCheque(s, c = CHEQUE) {
  await (await s.byText('button', c.crossingButton)).click();
  await setDate(s, c.date);
  equal(await dateStrip(s), ['2', '4', '0', '8', '·', '·', '3', '1'], 'the date strip (skip "20" is on)');

  const payee = await s.find('#payee');
  await payee.click();
  await s.typeKeys(c.payeeTyped);
  await waitFor('the payee suggestions to narrow', async () => JSON.stringify(await suggestions(s)) === JSON.stringify([c.payee]));
  await (await s.byText('button', c.payee)).click();
  equal(await payee.property('value'), c.payee, 'the payee after picking the suggestion');
  equal(await suggestions(s), [], 'the suggestions after picking one');

  const amount = await s.find('#amount');
  await amount.click();
  await s.typeKeys(c.amountKeys);
  equal(await amount.property('value'), c.amountBox, 'the amount box after typing');
  const words = await s.find('#amount-words');
  await waitFor('the amount in words', async () => (await words.property('value')) === c.words);
}

export async function saveCheque(s) {
  await (await s.byText('button', 'Save Cheque to Register')).click();
  await s.byText('button', 'Update Saved Cheque');
}

/** Opens the print dialog, titled with the active template's name. */
export async function openPrintDialog(s) {
  const template = await activeTemplateName(s);
  await (await s.byText('button', 'Print Cheque')).click();
  await s.byText('h2', `Print Cheque Preview (${template})`);
}

/** The printer drop-down's entries and selection, once no load is running. */
export async function printerChoice(s) {
  await waitFor('the printer list to load', async () => (await s.findAll('button[aria-label="Refresh printer list"] svg.animate-spin')).length === 0);
  return s.execute(`const sel = document.querySelector('select[aria-label=Printer]');
    return { options: [...sel.options].map((o) => o.value), selected: sel.value };`);
}

/** Waits until the printer list holds `expected` exactly. */
export async function expectPrinters(s, expected, ms) {
  return waitFor(`the printers ${JSON.stringify(expected)}`, async () => {
    const choice = await printerChoice(s);
    return JSON.stringify(choice.options) === JSON.stringify(expected) ? choice : null;
  }, ms);
}

/** Waits out the toast, which lies above the dialogs over the corner of their buttons. */
export async function noToast(s) {
  await waitFor('the toast to go', async () => (await s.findAll('[role=status][aria-live=polite]')).length === 0);
}

/** "Print Cheque Now" and the status line it ends with: { state, message }. */
export async function printChequeNow(s, ms) {
  await noToast(s);
  await (await s.byText('button', 'Print Cheque Now')).click();
  return waitFor('the print to finish', async () => {
    const [line] = await s.findAll('[role=dialog] [role=status]');
    if (!line) return null;
    const state = await line.attribute('data-state');
    return state === 'printing' ? null : { state, message: (await line.text()).trim() };
  }, ms, 200);
}

/** The open print dialog's reason not to print, and which of its print buttons are disabled. */
export async function printDialogState(s) {
  // Sent as JSON text: WebKit's driver does not keep the order of an object's keys.
  return JSON.parse(await s.execute(`const d = document.querySelector('[role=dialog][aria-label="Print Cheque Preview"]');
    const disabled = (name) => [...d.querySelectorAll('button')].find((b) => b.innerText.trim() === name)?.disabled ?? 'missing';
    const refusal = d.querySelector('[data-testid=print-refusal]');
    return JSON.stringify({
      refusal: refusal ? refusal.innerText.trim() : null,
      'Print Cheque Now': disabled('Print Cheque Now'), 'Print Dialog': disabled('Print Dialog'), 'Test Sheet': disabled('Test Sheet'),
    });`));
}

export async function closePrintDialog(s) {
  await (await s.byText('button', 'Cancel')).click();
  await waitFor('the print dialog to close', async () => (await s.findAll('[role=dialog][aria-label="Print Cheque Preview"]')).length === 0);
}

/** The register's rows as shown: badge and payee of each. */
export async function registerRows(s) {
  await (await s.find('button[title="Open Cheque Register & View Saved Cheques"]')).click();
  await s.byText('h2', 'Cheque Register & Saved Cheques');
  return s.execute(`return [...document.querySelectorAll('[data-testid=register-row]')].map((r) => ({
    badge: r.querySelector('[data-testid=status-badge]').textContent,
    text: r.innerText,
  }));`);
}

export async function closeRegister(s) {
  await (await s.byText('button', 'Close Register')).click();
}

export function onlyRecord(records) {
  check(Array.isArray(records) && records.length === 1, `expected one stored record, found ${JSON.stringify(records)}`);
  return records[0];
}
