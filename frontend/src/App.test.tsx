// The workspace as the page draws it: derived values, toast, delete flow and
// the hand-overs between dialogs, over a real local storage.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MESSAGES, STANDARD_TEMPLATE } from './model';
import {
  clickIn,
  fillForm,
  openDialogs,
  openSettings,
  record,
  renderApp,
  settingsDialog,
  storedTemplates,
} from './app/testing/page';
import { installFakeHost, type FakeHost, type PendingCall } from './print/testing/fakeHost';

// 10:00 on 15 June 2026 in Colombo.
const NOW = new Date('2026-06-15T04:30:00.000Z');
const fixToday = () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
};

afterEach(() => {
  vi.useRealTimers();
});

const printButtons = () => screen.getAllByRole('button', { name: 'Print Cheque' });
const toast = () => screen.queryByText((_, el) => el?.getAttribute('aria-live') === 'polite')?.textContent ?? null;

const created = (id: string, name: string) => ({ ...STANDARD_TEMPLATE, id, name, isCustom: true, bgImage: '' });

describe('print buttons', () => {
  it.each([
    ['spaces only as payee', '   ', '1500', true],
    ['an amount of zero', 'Ceylon Electricity Board', '0', true],
    ['no payee', '', '1500', false],
    ['no amount', 'Ceylon Electricity Board', '', false],
  ])('with %s: enabled is %s on both buttons', (_, payee, amount, enabled) => {
    renderApp();
    fillForm(payee, amount);
    expect(printButtons()).toHaveLength(2);
    for (const button of printButtons()) expect((button as HTMLButtonElement).disabled).toBe(!enabled);
  });

  it('both open the print dialog for the active template', () => {
    renderApp();
    fillForm('   ', '10');
    for (const button of printButtons()) {
      fireEvent.click(button);
      expect(screen.getByRole('dialog', { name: /^Print Cheque Preview/ })).toHaveTextContent(STANDARD_TEMPLATE.name);
      fireEvent.click(within(screen.getByRole('dialog', { name: /^Print Cheque Preview/ })).getByRole('button', { name: 'Cancel' }));
    }
    expect(openDialogs()).toEqual([]);
  });
});

describe('a printed cheque and the desktop host', () => {
  const FOLDER = '/home/u/.local/share/lk.vantrel.desktop';
  // Every write first asks the host how much room the data folder's disk has left.
  const answerSpace = async (host: FakeHost, answer: (call: PendingCall) => void) => {
    const asked = host.of('get_data_folder_space').filter((c) => !answered.has(c));
    for (const call of asked) answered.add(call);
    await act(async () => asked.forEach(answer));
  };
  const answered = new Set<PendingCall>();
  const room = (freeBytes: number) => (c: PendingCall) => c.resolve({ folder: FOLDER, freeBytes });

  // The host keeps a closed window until the page is done with its calls' answers, which it
  // takes to be the page's next turn after the last answer: the register entry must be stored by then.
  it.each([
    { label: 'room on the disk', answer: room(50_000_000), stored: true, message: 'Cheque recorded as Printed in Register' },
    { label: 'a full disk', answer: room(4096), stored: false, message: MESSAGES.printRecordKept('diskFull', FOLDER) },
    {
      label: 'room that cannot be told',
      answer: (c: PendingCall) => c.reject('Failed to read the free space'),
      stored: true,
      message: 'Cheque recorded as Printed in Register',
    },
    { label: 'an answer that tells nothing', answer: (c: PendingCall) => c.resolve(null), stored: true, message: 'Cheque recorded as Printed in Register' },
  ])('with $label: stored at the turn after the last answer: $stored', async ({ answer, stored, message }) => {
    const host = installFakeHost();
    try {
      renderApp();
      await answerSpace(host, room(50_000_000));
      fillForm('Ceylon Electricity Board', '1500');
      fireEvent.click(printButtons()[0]);
      await waitFor(() => expect(host.of('get_system_printers')).toHaveLength(1));
      await act(async () => host.of('get_system_printers')[0].resolve(['HP']));
      fireEvent.click(screen.getByRole('button', { name: 'Print Cheque Now' }));
      await waitFor(() => expect(host.of('print_pdf_direct')).toHaveLength(1));
      const before = host.of('get_data_folder_space').length;
      await act(async () => host.of('print_pdf_direct')[0].resolve('Cheque sent directly to printer successfully.'));
      // The printer choice and the record each ask in their turn.
      expect(host.of('get_data_folder_space').length).toBeGreaterThan(before);
      const atNextTurn = await new Promise<string | null>((resolve) => {
        void answerSpace(host, answer);
        setTimeout(() => resolve(localStorage.getItem('cheque_desktop_records')), 0);
      });
      const records = JSON.parse(atNextTurn ?? '[]');
      if (stored) expect(records).toMatchObject([{ payee: 'Ceylon Electricity Board', amount: 1500, status: 'printed' }]);
      else expect(records).toEqual([]);
      await waitFor(() => expect(toast()).toBe(message));
      // Not refused: the dialog says the print went out, and the form is the printed cheque's.
      expect(screen.getByText('Cheque sent directly to printer successfully.')).toBeTruthy();
    } finally {
      host.remove();
    }
  });

  // The web view reads nothing from a disk without room: what the page holds would replace the register.
  it('a page started on a full disk stores nothing, even once there is room', async () => {
    const host = installFakeHost();
    try {
      renderApp();
      await answerSpace(host, room(0));
      await waitFor(() => expect(toast()).toBe(MESSAGES.startedOnFullDisk(FOLDER)));
      expect(localStorage.getItem('cheque_desktop_records')).toBeNull();
      fillForm('Ceylon Electricity Board', '1500');
      fireEvent.click(screen.getByRole('button', { name: /Save Cheque to Register/ }));
      await waitFor(() => expect(screen.getByRole('button', { name: 'Update Saved Cheque' })).toBeTruthy());
      await answerSpace(host, room(50_000_000));
      await waitFor(() => expect(toast()).toBe(MESSAGES.startedOnFullDisk(FOLDER)));
      expect(localStorage.getItem('cheque_desktop_records')).toBeNull();
    } finally {
      host.remove();
    }
  });

  it('a record not stored on a full disk is stored with the next change once there is room', async () => {
    const host = installFakeHost();
    try {
      renderApp();
      await answerSpace(host, room(50_000_000));
      fillForm('Ceylon Electricity Board', '1500');
      fireEvent.click(screen.getByRole('button', { name: /Save Cheque to Register/ }));
      await answerSpace(host, room(1000));
      await waitFor(() => expect(toast()).toBe(MESSAGES.diskFull(FOLDER)));
      expect(localStorage.getItem('cheque_desktop_records')).toBe('[]');
      // The change stayed: saving again updates the record the page holds, and stores the register.
      fireEvent.click(screen.getByRole('button', { name: 'Update Saved Cheque' }));
      await answerSpace(host, room(50_000_000));
      await waitFor(() => expect(toast()).toBe('Cheque for "Ceylon Electricity Board" updated in Register!'));
      expect(JSON.parse(localStorage.getItem('cheque_desktop_records') ?? '[]')).toMatchObject([{ payee: 'Ceylon Electricity Board' }]);
    } finally {
      host.remove();
    }
  });
});

describe('due banner and register badge', () => {
  const banner = () => screen.queryByText(/^Cheque Date Alert/);
  const registerButton = () => screen.getByRole('button', { name: /^Cheques Register/ });

  it.each([
    ['an empty register', [], null, 'Cheques Register'],
    ['records none of which is due', [record({ id: 'a', date: '2026-06-16' }), record({ id: 'b', status: 'printed' })], null, 'Cheques Register2'],
    ['one due record', [record({ id: 'a' }), record({ id: 'b', date: '2026-07-01' })],
      'Cheque Date Alert: You have 1 post-dated cheque due today or overdue!', 'Cheques Register1 Due'],
    ['three due, one of them without a date', [record({ id: 'a' }), record({ id: 'b', date: '' }), record({ id: 'c', date: '2026-01-02' })],
      'Cheque Date Alert: You have 3 post-dated cheques due today or overdue!', 'Cheques Register3 Due'],
  ])('with %s', (_, records, text, buttonText) => {
    fixToday();
    renderApp({ records });
    expect(banner()?.textContent ?? null).toBe(text);
    expect(registerButton().textContent).toBe(buttonText);
    if (text) {
      fireEvent.click(screen.getByRole('button', { name: /^Open Register \(\d Due\)$/ }));
      expect(openDialogs()).toEqual(['Cheque Register & Saved Cheques']);
    }
  });
});

describe('toast', () => {
  it('a second message one second later replaces the first and goes 3.2 s after it was shown', () => {
    vi.useFakeTimers();
    renderApp();
    fillForm('Ceylon Electricity Board', '1500');
    fireEvent.click(screen.getByRole('button', { name: /Save Cheque to Register/ }));
    expect(toast()).toBe('Cheque for "Ceylon Electricity Board" saved to Register!');

    act(() => vi.advanceTimersByTime(1000));
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(toast()).toBe('Form cleared for new cheque');

    act(() => vi.advanceTimersByTime(3199));
    expect(toast()).toBe('Form cleared for new cheque');
    act(() => vi.advanceTimersByTime(1));
    expect(toast()).toBeNull();
  });
});

// The host kept a print whose record never reached the register (the window or the process went
// first): the next start records it at the time the printer took it, or names it when no answer came.
describe('prints the host kept from before this page', () => {
  const FOLDER = '/home/u/.local/share/lk.vantrel.desktop';
  const cheque = {
    bankId: 'sri-lanka-cts-standard',
    chequeType: 'account_payee',
    date: '2026-06-15',
    payee: 'Sri Lanka Telecom',
    amount: 1500,
    amountInWords: 'One Thousand Five Hundred Rupees and Zero Cents Only',
  };
  const SENT = '2026-06-14T04:00:00.000Z';
  const TAKEN = '2026-06-14T04:00:07.000Z';
  const kept = (printed: boolean) => ({ id: 'print-1', cheque, printer: 'HP', sentAt: SENT, answeredAt: printed ? TAKEN : '', printed });
  const at = (iso: string) => new Date(iso).toLocaleString('en-GB', { dateStyle: 'medium', timeStyle: 'short' });

  it.each([
    {
      label: 'printed, its record never stored',
      print: kept(true),
      register: [],
      records: [{ payee: 'Sri Lanka Telecom', status: 'printed', printedAt: TAKEN }],
      message: MESSAGES.keptPrintRecorded('Sri Lanka Telecom', at(TAKEN)),
    },
    {
      label: 'printed, its record stored after all',
      print: kept(true),
      register: [record({ id: 'rec-9', status: 'printed', printedAt: '2026-06-14T04:00:08.000Z' })],
      records: [{ id: 'rec-9', status: 'printed', printedAt: '2026-06-14T04:00:08.000Z' }],
      message: null,
    },
    {
      label: 'sent, and no answer ever came',
      print: kept(false),
      register: [],
      records: [],
      message: MESSAGES.keptPrintUnanswered('Sri Lanka Telecom', 'HP', at(SENT)),
    },
  ])('$label', async ({ print, register, records, message }) => {
    const host = installFakeHost(true, { get_data_folder_space: { folder: FOLDER, freeBytes: 50_000_000 }, unsettled_prints: [print] });
    try {
      renderApp(register.length > 0 ? { records: register } : {});
      if (message !== null) await waitFor(() => expect(screen.getByRole('alert')).toHaveTextContent(message));
      // Let go by the host only once the register holds it (or it has been named).
      await waitFor(() => expect(host.of('print_settled').map((c) => c.args)).toEqual([{ id: 'print-1' }]));
      // A record stored after all is not said to be recorded now.
      if (message === null) expect(screen.queryByRole('alert')).toBeNull();
      const stored = JSON.parse(localStorage.getItem('cheque_desktop_records') ?? '[]');
      expect(stored).toHaveLength(records.length);
      if (records.length > 0) expect(stored).toMatchObject(records);
    } finally {
      host.remove();
    }
  });

  it('a printed one not stored for a full disk stays with the host, and the message says what keeps it', async () => {
    const host = installFakeHost(true, { unsettled_prints: [kept(true)] });
    try {
      renderApp();
      // The start's own write-back and the record's write, each told there is no room.
      await waitFor(() => expect(host.of('get_data_folder_space')).toHaveLength(2));
      await act(async () => host.of('get_data_folder_space').forEach((c) => c.resolve({ folder: FOLDER, freeBytes: 0 })));
      await waitFor(() => expect(toast()).toBe(MESSAGES.printRecordKept('startedFull', FOLDER)));
      expect(localStorage.getItem('cheque_desktop_records')).toBeNull();
      expect(host.of('print_settled')).toEqual([]);
    } finally {
      host.remove();
    }
  });
});

describe('the notice that stored data could not be read', () => {
  it.each([
    ['register', { records: '[{"id":"rec-1"' }, 'cheque_desktop_records_backup'],
    ['calibration', { calibration: '{"horizontalOffset":' }, 'cheque_desktop_calibration_backup'],
  ] as const)('for the %s: a warning that outlasts later toasts until it is dismissed', (what, stored, kept) => {
    vi.useFakeTimers();
    renderApp(stored);
    const notice = screen.getByRole('alert');
    expect(notice).toHaveTextContent(`The stored ${what} could not be read; a copy was kept in ${kept}.`);
    expect(notice).toHaveAttribute('data-tone', 'warning');
    expect(toast()).toBeNull();

    act(() => vi.advanceTimersByTime(3200));
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(toast()).toBe('Form cleared for new cheque');
    act(() => vi.advanceTimersByTime(3200));
    expect(toast()).toBeNull();
    expect(screen.getByRole('alert')).toBe(notice);

    fireEvent.click(within(notice).getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('header', () => {
  it('keeps the focus mark of every control reached by Tab, the template chooser included', () => {
    renderApp();
    const header = screen.getByRole('banner');
    const controls = [...header.querySelectorAll('button, select')];
    expect(controls.map((c) => c.tagName)).toContain('SELECT');
    expect(controls.filter((c) => [...c.classList].some((k) => k === 'outline-none' || k.endsWith(':outline-none')))).toEqual([]);
  });
});

describe('templates', () => {
  it('deleting from the settings asks above the settings, then activates the first template and writes both keys', () => {
    renderApp();
    openSettings();
    clickIn(settingsDialog(), 'New Bank Template');
    fireEvent.click(screen.getByRole('button', { name: 'Create Template' }));
    const createdId = storedTemplates()[1].id;

    clickIn(settingsDialog(), 'Delete Template');
    const confirm = screen.getByRole('alertdialog', { name: 'Delete Template' });
    expect(confirm).toHaveTextContent('SRI LANKA (CTS)');
    expect(confirm).toHaveTextContent('180 × 90 mm');
    expect(settingsDialog()).toBeInTheDocument();

    clickIn(confirm, 'Cancel');
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(storedTemplates()).toHaveLength(2);

    clickIn(settingsDialog(), 'Delete');
    fireEvent.click(screen.getByRole('button', { name: 'Yes, Delete Template' }));
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(storedTemplates().map((t) => t.id)).toEqual([STANDARD_TEMPLATE.id]);
    expect(localStorage.getItem('cheque_desktop_active_template')).toBe(STANDARD_TEMPLATE.id);
    expect((screen.getByLabelText('Template:') as HTMLSelectElement).value).toBe(STANDARD_TEMPLATE.id);
    expect(settingsDialog()).toBeInTheDocument();
    // One template left: no delete buttons.
    expect(within(settingsDialog()).queryByRole('button', { name: /Delete/ })).toBeNull();
    expect(createdId).toMatch(/^custom-/);
  });

  it('a stored active id of no template shows the first template everywhere', () => {
    renderApp({
      templates: [created('custom-1', 'First Leaf'), created('custom-2', 'Second Leaf')],
      activeTemplate: 'custom-gone',
    });
    const chooser = screen.getByLabelText('Template:') as HTMLSelectElement;
    // The built-in template comes back in front of a stored list without it.
    expect(chooser.value).toBe(STANDARD_TEMPLATE.id);
    expect(within(screen.getByRole('region', { name: 'Cheque preview' })).getByText(STANDARD_TEMPLATE.name)).toBeInTheDocument();
    expect(screen.getAllByText('180 × 90 mm')).toHaveLength(2);
    expect(localStorage.getItem('cheque_desktop_active_template')).toBe('custom-gone');

    fireEvent.change(chooser, { target: { value: 'custom-2' } });
    expect(chooser.value).toBe('custom-2');
    expect(localStorage.getItem('cheque_desktop_active_template')).toBe('custom-2');
  });
});

describe('hand-overs between dialogs', () => {
  const due = record({ id: 'rec-due', payee: 'National Water Supply', amount: 2500 });
  const register = () => screen.getByRole('dialog', { name: 'Cheque Register & Saved Cheques' });
  const calendar = () => screen.getByRole('dialog', { name: 'Cheque Calendar' });

  it.each([
    ['register to calendar', () => {
      fireEvent.click(screen.getByRole('button', { name: /^Cheques Register/ }));
      clickIn(register(), /Calendar View/);
    }, ['Cheque Calendar']],
    ['calendar to register', () => {
      fireEvent.click(screen.getByRole('button', { name: 'Calendar' }));
      clickIn(calendar(), /List View/);
    }, ['Cheque Register & Saved Cheques']],
    ['a register row to the print dialog', () => {
      fireEvent.click(screen.getByRole('button', { name: /^Cheques Register/ }));
      fireEvent.click(within(register()).getByTitle('Print this cheque'));
    }, ['Print Cheque Preview']],
    ['a calendar cheque to the print dialog', () => {
      fireEvent.click(screen.getByRole('button', { name: 'Calendar' }));
      clickIn(calendar(), 'Print Cheque');
    }, ['Print Cheque Preview']],
    ['the calendar to a new cheque for a day', () => {
      fireEvent.click(screen.getByRole('button', { name: 'Calendar' }));
      clickIn(calendar(), '+ New Cheque');
    }, []],
  ])('%s leaves at most one dialog open', (_, steps, open) => {
    fixToday();
    renderApp({ records: [due] });
    steps();
    expect(openDialogs()).toEqual(open);
  });

  it('printing from the register loads the record into the editor first', () => {
    fixToday();
    renderApp({ records: [due] });
    fireEvent.click(screen.getByRole('button', { name: /^Cheques Register/ }));
    fireEvent.click(within(register()).getByTitle('Print this cheque'));
    expect((screen.getByPlaceholderText('Enter Payee Name...') as HTMLInputElement).value).toBe('National Water Supply');
    expect(toast()).toBe('Loaded cheque for "National Water Supply" into editor');
  });
});

describe('editor', () => {
  it('stays in manual words mode after Clear', () => {
    renderApp();
    fillForm('Ceylon Electricity Board', '1500');
    const words = screen.getByPlaceholderText('Words will generate automatically as you type...');
    fireEvent.change(words, { target: { value: 'Typed by hand' } });
    expect(screen.getByRole('button', { name: 'Auto' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect((screen.getByPlaceholderText('Enter Payee Name...') as HTMLInputElement).value).toBe('');
    expect((words as HTMLTextAreaElement).value).toBe('');
    expect(screen.getByRole('button', { name: 'Auto' })).toBeInTheDocument();
    fireEvent.change(screen.getByPlaceholderText('0.00'), { target: { value: '20' } });
    expect((words as HTMLTextAreaElement).value).toBe('');
  });

  it('the Skip "20" box writes the calibration at once', () => {
    renderApp();
    fireEvent.click(screen.getByRole('checkbox', { name: /Skip "20"/ }));
    expect(JSON.parse(localStorage.getItem('cheque_desktop_calibration')!).skipPreprintedYear).toBe(false);
  });
});
