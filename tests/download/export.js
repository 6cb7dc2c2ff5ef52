// Runs inside the page (the body of an async function): saves two cheques through the editor,
// opens the register and presses "Export CSV" twice, then switches to the calendar. Answers the
// two records as "id|date|createdAt", newest first, and the calendar's long date, all joined by
// "|", for the checker to build the expected file.
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const until = async (find, what) => {
  for (let i = 0; i < 400; i++) {
    const found = find();
    if (found) return found;
    await sleep(50);
  }
  throw new Error(`no ${what} in the page`);
};
const byText = (text) => () =>
  [...document.querySelectorAll('button')].find((b) => b.textContent.trim().startsWith(text) && !b.disabled);
const byTitle = (title) => () => document.querySelector(`button[title="${title}"]:not([disabled])`);
// React tracks an input's value itself; set it through the native setter so onChange fires.
const type = async (placeholder, value) => {
  const input = await until(() => document.querySelector(`input[placeholder="${placeholder}"]`), placeholder);
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
  input.dispatchEvent(new Event('input', { bubbles: true }));
  await sleep(50);
};
const saveCheque = async (payee, amount, chequeNumber) => {
  (await until(byText('Clear'), 'Clear button')).click();
  await sleep(100);
  await type('Enter Payee Name...', payee);
  await type('0.00', amount);
  await type('e.g. 001234', chequeNumber);
  (await until(byText('Save Cheque to Register'), 'save button')).click();
  await until(byText('Update Saved Cheque'), 'saved cheque');
};

await saveCheque('Ceb "Main", Colombo', '1234.5', '000123');
await saveCheque('ශ්‍රී Stores', '99', '');
(await until(byText('Cheques Register'), 'register button')).click();
(await until(byTitle('Export Cheque Register to CSV'), 'export button')).click();
await sleep(2000);
(await until(byTitle('Export Cheque Register to CSV'), 'export button')).click();
await sleep(2000);
(await until(byText('Calendar View'), 'calendar button')).click();
const longDate = (await until(() => document.querySelector('[data-testid="long-date"]'), 'long date')).textContent;
const records = JSON.parse(localStorage.getItem('cheque_desktop_records') || '[]');
return [...records.map((r) => `${r.id}|${r.date}|${r.createdAt}`), longDate].join('|');
