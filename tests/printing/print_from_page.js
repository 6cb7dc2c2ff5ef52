// Run in the application's own page by the test hook: opens the print dialog, picks the queue
// named in PRINTER, presses the print actions one after another and answers what each showed,
// and the register as stored.
const PRINTER = 'vantrel_cheque';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const until = async (find, what) => {
  for (let i = 0; i < 600; i += 1) {
    const found = find();
    if (found) return found;
    await sleep(100);
  }
  throw new Error(`never found: ${what}`);
};
const button = (label) =>
  [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label && !b.disabled);
const status = () => document.querySelector('[role=status]');

// While the engine's print dialog is up the status line says so; the test closes that dialog itself.
const DIALOG_OPEN = 'Print dialog open: print or cancel the cheque there.';

// Resolves with the status line once the action has gone through "printing" to its answer, or
// once the engine's print dialog is open.
const press = (label) => until(() => button(label), label).then((b) => new Promise((resolve) => {
  let printing = false;
  const observer = new MutationObserver(() => {
    // The cheque is printed again on purpose: a second print of it asks first.
    const again = button('Print Again');
    if (again) {
      again.click();
      return;
    }
    const line = status();
    if (!line) return;
    const text = line.textContent.trim();
    if (line.dataset.state === 'printing' && text === DIALOG_OPEN) {
      observer.disconnect();
      resolve({ state: line.dataset.state, text });
    } else if (line.dataset.state === 'printing') printing = true;
    else if (printing && (line.dataset.state === 'success' || line.dataset.state === 'error')) {
      observer.disconnect();
      resolve({ state: line.dataset.state, text: line.textContent.trim() });
    }
  });
  observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  b.click();
}));

// React-controlled fields take a value through the native setter and an event.
const enter = (element, value, event) => {
  Object.getOwnPropertyDescriptor(Object.getPrototypeOf(element), 'value').set.call(element, value);
  element.dispatchEvent(new Event(event, { bubbles: true }));
};
enter(await until(() => document.getElementById('payee'), 'the payee field'), 'Lanka Traders Ltd', 'input');
enter(await until(() => document.getElementById('amount'), 'the amount field'), '125000.50', 'input');
(await until(() => button('Print Cheque'), 'Print Cheque')).click();
const select = await until(() => {
  const s = document.querySelector('select[aria-label=Printer]');
  return s && [...s.options].some((o) => o.value === PRINTER) && s;
}, 'the printer list');
const printers = [...select.options].map((o) => o.value);
enter(select, PRINTER, 'change');
await until(() => select.value === PRINTER, 'the printer chosen');

// The actions pressed, in order: all four unless the test names others in PRESSES.
const presses = typeof PRESSES === 'undefined'
  ? { cheque: 'Print Cheque Now', testSheet: 'Test Sheet', ruler: 'A4 Ruler Test', dialog: 'Print Dialog' }
  : PRESSES;
const answers = { printers };
for (const [key, label] of Object.entries(presses)) answers[key] = await press(label);
// The register as stored once the last action has answered.
answers.records = JSON.parse(localStorage.getItem('cheque_desktop_records') ?? '[]');
return answers;
