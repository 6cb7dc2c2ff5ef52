import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ChequeRegister, type ChequeRegisterProps } from './ChequeRegister';
import { registerCsvText } from './registerCsv';
import { rec } from './testing/records';
import type { ChequeRecord, RecordStatus } from '../model';

// The register's today is 14 December 2026 (local time in Colombo).
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 11, 14, 9, 30));
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const RECORDS = [
  rec({ id: 'r-today', payee: 'Ceb Colombo', date: '2026-12-14', amount: 1000 }),
  rec({ id: 'r-yesterday', payee: 'Water Board', date: '2026-12-13', amount: 250.5 }),
  rec({ id: 'r-tomorrow', payee: 'Telecom', date: '2026-12-15', amount: 99.99 }),
  rec({ id: 'r-printed', payee: 'Printed One', date: '2026-12-01', amount: 5000, status: 'printed' }),
  rec({ id: 'r-cleared', payee: 'Cleared One', date: '2026-11-01', amount: 10, status: 'cleared' }),
];

function callbacks() {
  return {
    onClose: vi.fn(),
    onSelectRecord: vi.fn(),
    onDeleteRecord: vi.fn(),
    onUpdateRecordStatus: vi.fn(),
    onDirectPrint: vi.fn(),
    onOpenCalendar: vi.fn(),
  };
}

function renderRegister(records: ChequeRecord[] = RECORDS, extra: Partial<ChequeRegisterProps> = {}) {
  const cb = callbacks();
  const props = { isOpen: true, records, ...cb, ...extra };
  const view = render(<ChequeRegister {...props} />);
  return { ...view, cb, props };
}

/** A register whose operations change the records, as App's do. */
function LiveRegister({ initial }: { initial: ChequeRecord[] }) {
  const [records, setRecords] = useState(initial);
  return (
    <ChequeRegister
      isOpen
      records={records}
      onClose={() => {}}
      onSelectRecord={() => {}}
      onDeleteRecord={(id) => setRecords((rs) => rs.filter((r) => r.id !== id))}
      onUpdateRecordStatus={(id, status: RecordStatus) =>
        setRecords((rs) => rs.map((r) => (r.id === id ? { ...r, status } : r)))
      }
    />
  );
}

const user = () => userEvent.setup();
const rows = () => screen.queryAllByTestId('register-row');
const payees = () => rows().map((row) => within(row).getByText(/./, { selector: '.truncate' }).textContent);
const tab = (name: RegExp) => screen.getByRole('button', { name });
const footer = () => screen.getByText(/Showing/).closest('div')!.textContent;

describe('ChequeRegister screen', () => {
  it('shows an empty register with zero counts, no strip and a disabled export', () => {
    renderRegister([]);
    expect(screen.getByText('0 Total')).toBeInTheDocument();
    for (const name of ['All', 'Due Today', 'Post-Dated', 'Printed', 'Saved']) {
      expect(screen.getByRole('button', { name: `${name} (0)` })).toBeInTheDocument();
    }
    expect(screen.queryByText(/Attention:/)).toBeNull();
    expect(screen.getByText('No Cheques Found')).toBeInTheDocument();
    expect(screen.getByText(/No cheques in this category yet/)).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Export CSV/ })).toBeDisabled();
    expect(footer()).toBe('Showing 0 cheques • Total Amount: Rs. 0.00');
  });

  it('counts the categories, badges the rows and orders them newest first', () => {
    renderRegister();
    expect(screen.getByText('5 Total')).toBeInTheDocument();
    expect(tab(/^All \(5\)/)).toBeInTheDocument();
    expect(tab(/^Due Today \(2\)/)).toBeInTheDocument();
    expect(tab(/^Post-Dated \(1\)/)).toBeInTheDocument();
    expect(tab(/^Printed \(1\)/)).toBeInTheDocument();
    expect(tab(/^Saved \(3\)/)).toBeInTheDocument();
    expect(payees()).toEqual(['Telecom', 'Ceb Colombo', 'Water Board', 'Printed One', 'Cleared One']);
    const badges = rows().map((row) => within(row).getByTestId('status-badge').textContent);
    expect(badges).toEqual(['Post-Dated (1d)', 'Due Today', 'Overdue', 'Printed', 'Cleared']);
    expect(footer()).toBe('Showing 5 cheques • Total Amount: Rs. 6,360.49');
  });

  it.each([
    [[RECORDS[0]], 'Attention: You have 1 cheque due today or overdue for deposit!'],
    [RECORDS, 'Attention: You have 2 cheques due today or overdue for deposit!'],
  ])('words the due strip for the count', (records, text) => {
    renderRegister(records);
    expect(screen.getByText(text)).toBeInTheDocument();
  });

  it('filters by tab and by the strip button, keeping the strip and the tab counts', async () => {
    renderRegister();
    await user().click(screen.getByRole('button', { name: 'View Due Cheques (2)' }));
    expect(payees()).toEqual(['Ceb Colombo', 'Water Board']);
    expect(screen.getByText(/Attention:/)).toBeInTheDocument();
    await user().click(tab(/^Printed/));
    expect(payees()).toEqual(['Printed One']);
    await user().type(screen.getByPlaceholderText('Search payee, bank, cheque #...'), 'zzz');
    expect(tab(/^All \(5\)/)).toBeInTheDocument();
    expect(footer()).toBe('Showing 0 cheques • Total Amount: Rs. 0.00');
  });

  it('searches and sorts, and the footer follows the shown list', async () => {
    renderRegister();
    await user().type(screen.getByPlaceholderText('Search payee, bank, cheque #...'), '2026-12');
    await user().selectOptions(screen.getByRole('combobox', { name: /Sort/ }), 'amount-asc');
    expect(payees()).toEqual(['Telecom', 'Water Board', 'Ceb Colombo', 'Printed One']);
    expect(footer()).toBe('Showing 4 cheques • Total Amount: Rs. 6,350.49');
  });

  it('echoes the search as text, never as markup', async () => {
    const { container } = renderRegister();
    const markup = '<img src=x onerror="window.__hit=1">';
    await user().type(screen.getByPlaceholderText('Search payee, bank, cheque #...'), markup.replace(/[[{]/g, '$&$&'));
    expect(screen.getByText(`No records match your search "${markup}". Try a different keyword.`)).toBeInTheDocument();
    expect(container.querySelector('img')).toBeNull();
  });

  it('shows the search text, blanks included, when only spaces are typed into an empty category', async () => {
    renderRegister([RECORDS[3]]);
    await user().click(tab(/^Post-Dated/));
    await user().type(screen.getByPlaceholderText('Search payee, bank, cheque #...'), '  ');
    expect(screen.getByText('No Cheques Found').nextSibling!.textContent).toBe(
      'No records match your search "  ". Try a different keyword.',
    );
  });

  it('shows a stored record without an amount, payee or bank as Rs. 0.00 that adds nothing', () => {
    const bare = { id: 'rec-bare', status: 'saved', date: '2026-12-20' } as unknown as ChequeRecord;
    renderRegister([bare, RECORDS[0]]);
    expect(within(rows()[0]).getByText('Rs. 0.00')).toBeInTheDocument();
    expect(footer()).toBe('Showing 2 cheques • Total Amount: Rs. 1,000.00');
  });

  it('draws only a first window of a long register, while counts, total and search cover every row', async () => {
    const many = Array.from({ length: 300 }, (_, i) => rec({ payee: `Many ${i}`, date: '2026-12-20', amount: 10 }));
    renderRegister(many);
    expect(rows().length).toBeGreaterThan(5);
    expect(rows().length).toBeLessThan(100);
    expect(payees()[0]).toBe('Many 0');
    expect(tab(/^All \(300\)/)).toBeInTheDocument();
    expect(footer()).toBe('Showing 300 cheques • Total Amount: Rs. 3,000.00');
    await user().type(screen.getByPlaceholderText('Search payee, bank, cheque #...'), 'many 299');
    expect(payees()).toEqual(['Many 299']);
    expect(footer()).toBe('Showing 1 cheque • Total Amount: Rs. 10.00');
  });

  it('draws no Print or Calendar View buttons without their operations', () => {
    renderRegister(RECORDS, { onDirectPrint: undefined, onOpenCalendar: undefined });
    expect(screen.queryByRole('button', { name: /Print$/ })).toBeNull();
    expect(screen.queryByRole('button', { name: /Calendar View/ })).toBeNull();
  });
});

describe('ChequeRegister actions', () => {
  const firstRow = () => within(rows()[0]);

  it('"Edit" and "Print" call their operation, then close', async () => {
    const { cb } = renderRegister();
    await user().click(firstRow().getByRole('button', { name: /Edit/ }));
    expect(cb.onSelectRecord).toHaveBeenCalledWith(RECORDS[2]);
    expect(cb.onClose).toHaveBeenCalledTimes(1);
    expect(cb.onSelectRecord.mock.invocationCallOrder[0]).toBeLessThan(cb.onClose.mock.invocationCallOrder[0]);

    await user().click(firstRow().getByRole('button', { name: /Print/ }));
    expect(cb.onDirectPrint).toHaveBeenCalledWith(RECORDS[2]);
    expect(cb.onClose).toHaveBeenCalledTimes(2);
    expect(cb.onDirectPrint.mock.invocationCallOrder[0]).toBeLessThan(cb.onClose.mock.invocationCallOrder[1]);
  });

  it('delete and a status change call their operation and stay open', async () => {
    const { cb } = renderRegister();
    await user().click(firstRow().getByRole('button', { name: 'Delete record' }));
    expect(cb.onDeleteRecord).toHaveBeenCalledWith('r-tomorrow');
    await user().selectOptions(firstRow().getByRole('combobox', { name: 'Status' }), 'cleared');
    expect(cb.onUpdateRecordStatus).toHaveBeenCalledWith('r-tomorrow', 'cleared');
    expect(cb.onClose).not.toHaveBeenCalled();
  });

  it('"Calendar View" and the two close controls call their operations', async () => {
    const { cb } = renderRegister();
    await user().click(screen.getByRole('button', { name: /Calendar View/ }));
    expect(cb.onOpenCalendar).toHaveBeenCalledTimes(1);
    await user().click(screen.getByRole('button', { name: 'Close' }));
    await user().click(screen.getByRole('button', { name: 'Close Register' }));
    expect(cb.onClose).toHaveBeenCalledTimes(2);
  });

  it('moves a due row to Printed at once: it leaves the due list and the counts follow', async () => {
    render(<LiveRegister initial={RECORDS} />);
    await user().click(tab(/^Due Today/));
    await user().selectOptions(within(rows()[0]).getByRole('combobox', { name: 'Status' }), 'printed');
    expect(payees()).toEqual(['Water Board']);
    expect(tab(/^Due Today \(1\)/)).toBeInTheDocument();
    expect(tab(/^Printed \(2\)/)).toBeInTheDocument();
    await user().click(within(rows()[0]).getByRole('button', { name: 'Delete record' }));
    expect(rows()).toHaveLength(0);
    expect(screen.queryByText(/Attention:/)).toBeNull();
  });
});

describe('ChequeRegister lifecycle', () => {
  it('keeps filter, sort and search while hidden', async () => {
    const { props, rerender } = renderRegister();
    await user().click(tab(/^Saved/));
    await user().selectOptions(screen.getByRole('combobox', { name: /Sort/ }), 'payee-asc');
    await user().type(screen.getByPlaceholderText('Search payee, bank, cheque #...'), 'o');
    rerender(<ChequeRegister {...props} isOpen={false} />);
    expect(screen.queryByRole('dialog')).toBeNull();
    rerender(<ChequeRegister {...props} isOpen />);
    expect(tab(/^Saved/)).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('combobox', { name: /Sort/ })).toHaveValue('payee-asc');
    expect(screen.getByPlaceholderText('Search payee, bank, cheque #...')).toHaveValue('o');
    expect(payees()).toEqual(['Ceb Colombo', 'Telecom', 'Water Board']);
  });

  it('keeps the day it was first drawn on after midnight', () => {
    const { props, rerender } = renderRegister();
    vi.setSystemTime(new Date(2026, 11, 15, 0, 5));
    rerender(<ChequeRegister {...props} records={[...RECORDS]} />);
    expect(within(rows()[0]).getByText('Post-Dated (1d)')).toBeInTheDocument();
    expect(tab(/^Due Today \(2\)/)).toBeInTheDocument();
  });
});

describe('ChequeRegister export', () => {
  /** Stubs the web view's download: answers the files handed over and the names they carried. */
  function captureDownloads() {
    const files: Blob[] = [];
    const names: string[] = [];
    Object.assign(URL, {
      createObjectURL: vi.fn((b: Blob) => (files.push(b), `blob:test/${files.length}`)),
      revokeObjectURL: vi.fn(),
    });
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      names.push(this.download);
    });
    return { files, names };
  }
  const readText = (blob: Blob) =>
    new Promise<string>((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result as string);
      reader.readAsText(blob);
    });
  const exportButton = () => screen.getByRole('button', { name: /Export CSV/ });

  it('exports the whole register in stored order whatever the screen shows, named by its day', async () => {
    const downloads = captureDownloads();
    const { cb } = renderRegister();
    await user().click(tab(/^Due Today/));
    await user().selectOptions(screen.getByRole('combobox', { name: /Sort/ }), 'payee-asc');
    await user().type(screen.getByPlaceholderText('Search payee, bank, cheque #...'), 'water');
    vi.setSystemTime(new Date(2026, 11, 16, 8, 0));
    await user().click(exportButton());

    expect(downloads.names).toEqual(['cheque_register_2026-12-14.csv']);
    // The button names the file it gives, for whoever must find it afterwards.
    expect(exportButton()).toHaveAttribute('data-download', 'cheque_register_2026-12-14.csv');
    expect(await readText(downloads.files[0])).toBe(registerCsvText(RECORDS));
    expect(cb.onClose).not.toHaveBeenCalled();
  });

  it('exports a status changed while it is open in the very next file', async () => {
    const downloads = captureDownloads();
    render(<LiveRegister initial={RECORDS} />);
    await user().click(exportButton());
    await user().selectOptions(within(rows()[0]).getByRole('combobox', { name: 'Status' }), 'cleared');
    await user().click(exportButton());

    const changed = RECORDS.map((r) => (r.id === 'r-tomorrow' ? { ...r, status: 'cleared' as const } : r));
    expect(await readText(downloads.files[0])).toBe(registerCsvText(RECORDS));
    expect(await readText(downloads.files[1])).toBe(registerCsvText(changed));
  });
});
