import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ChequeCalendar, type ChequeCalendarProps } from './ChequeCalendar';
import { ChequeRegister } from '../register/ChequeRegister';
import { rec } from '../register/testing/records';
import type { ChequeRecord } from '../model';

// The calendar's today is Monday 14 December 2026 (local time in Colombo).
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 11, 14, 9, 30));
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const RECORDS = [
  rec({ id: 'p1', payee: 'Future Printed', date: '2026-12-20', status: 'printed', amount: 1000.75 }),
  rec({ id: 's1', payee: 'Future Saved A', date: '2026-12-20', amount: 500.5 }),
  rec({ id: 's2', payee: 'Future Saved B', date: '2026-12-20', amount: 20, chequeNumber: '000451' }),
  rec({ id: 'old', payee: 'Three Days Ago', date: '2026-12-11', amount: 300 }),
  rec({ id: 'clr', payee: 'Cleared Jan', date: '2027-01-02', status: 'cleared', amount: 75 }),
  rec({ id: 'undated', payee: 'No Date', date: '', amount: 9999 }),
];

function renderCalendar(records: ChequeRecord[] = RECORDS, extra: Partial<ChequeCalendarProps> = {}) {
  const cb = {
    onClose: vi.fn(),
    onSelectRecord: vi.fn(),
    onDeleteRecord: vi.fn(),
    onUpdateRecordStatus: vi.fn(),
    onDirectPrint: vi.fn(),
    onCreateForDate: vi.fn(),
    onOpenRegister: vi.fn(),
  };
  const props = { isOpen: true, records, ...cb, ...extra };
  return { ...render(<ChequeCalendar {...props} />), cb, props };
}

const user = () => userEvent.setup();
const cell = (date: string) => screen.getByRole('button', { name: date });
const cellBadges = (date: string) => within(cell(date)).queryAllByTestId('cell-badge').map((b) => b.textContent);
const monthLabel = () => screen.getByTestId('month-label').textContent;
const longDate = () => screen.getByTestId('long-date').textContent;
const summary = () => screen.getByTestId('month-summary').textContent!.replace(/\s+/g, ' ').trim();
const panelPayees = () => screen.queryAllByTestId('day-record').map((r) => r.querySelector('.truncate')!.textContent);

describe('ChequeCalendar grid and summary', () => {
  it('opens on today with the month, the Monday-first grid and today selected', () => {
    renderCalendar();
    expect(monthLabel()).toBe('December 2026');
    expect(screen.getAllByRole('button', { name: /^\d{4}-\d{2}-\d{2}$/ })).toHaveLength(35);
    expect(cell('2026-11-30')).toBeInTheDocument();
    expect(cell('2026-12-14')).toHaveAttribute('aria-pressed', 'true');
    expect(longDate()).toBe('Monday, December 14, 2026');
  });

  it('shows a future day with one printed and two saved as three records and only the printed badge', () => {
    renderCalendar();
    expect(within(cell('2026-12-20')).getByTestId('cell-count')).toHaveTextContent('3');
    expect(cellBadges('2026-12-20')).toEqual(['1 Printed']);
    expect(within(cell('2026-12-20')).getByTestId('cell-total')).toHaveTextContent('Rs. 1,521');
    expect(cellBadges('2026-12-11')).toEqual(['1 Due']);
    // Summary: the two saved future cheques are post-dated, the old one due; the undated one is nowhere.
    expect(summary()).toContain('Rs. 1,821.25');
    // One due cheque in the singular.
    expect(summary()).toMatch(/Due \/ Overdue1 chequePost-Dated2 cheques/);
  });

  it('lets the filter narrow the cells but not the summary or the side panel', async () => {
    renderCalendar();
    const before = summary();
    await user().click(screen.getByRole('button', { name: 'Cleared' }));
    expect(within(cell('2026-12-20')).queryByTestId('cell-count')).toBeNull();
    expect(within(cell('2027-01-02')).getByTestId('cell-count')).toHaveTextContent('1');
    expect(within(cell('2027-01-02')).getByTestId('cell-total')).toHaveTextContent('Rs. 75');
    expect(cellBadges('2027-01-02')).toEqual([]);
    expect(summary()).toBe(before);
    await user().click(cell('2026-12-20'));
    expect(panelPayees()).toEqual(['Future Printed', 'Future Saved A', 'Future Saved B']);
  });

  it('searches amounts as plain numbers and not the date', async () => {
    renderCalendar();
    const search = screen.getByPlaceholderText('Search payee, bank, amount...');
    await user().type(search, '500.5');
    expect(within(cell('2026-12-20')).getByTestId('cell-count')).toHaveTextContent('1');
    await user().clear(search);
    await user().type(search, '2026-12');
    expect(screen.queryAllByTestId('cell-count')).toHaveLength(0);
  });

  it('shows an empty register as zeros and the create link', async () => {
    const { cb } = renderCalendar([]);
    expect(screen.getByText('0 Total Registered')).toBeInTheDocument();
    expect(screen.getByText('0 registered cheques across all months')).toBeInTheDocument();
    expect(summary()).toBe('Month TotalRs. 0.00 0PrintedRs. 0.00 0Due / Overdue0 chequesPost-Dated0 cheques');
    expect(screen.getByTestId('day-total')).toHaveTextContent('Rs. 0.00');
    expect(screen.getByText('0 Cheques')).toBeInTheDocument();
    expect(screen.getByText('No cheques registered for this date.')).toBeInTheDocument();
    await user().click(screen.getByRole('button', { name: 'Click to create cheque for 2026-12-14' }));
    expect(cb.onCreateForDate).toHaveBeenCalledWith('2026-12-14');
  });

  it.each<[string, ChequeRecord[], string]>([
    ['none', [], 'Due / Overdue0 chequesPost-Dated0 cheques'],
    ['one of each', [RECORDS[1], RECORDS[3]], 'Due / Overdue1 chequePost-Dated1 cheque'],
    ['two post-dated', [RECORDS[1], RECORDS[2]], 'Due / Overdue0 chequesPost-Dated2 cheques'],
  ])('the due and post-dated cards count %s with the noun to match', (_case, records, counts) => {
    renderCalendar(records);
    expect(summary().replace(/ /g, '')).toContain(counts.replace(/ /g, ''));
  });

  it('counts an undated record only in the header and the foot', () => {
    renderCalendar([RECORDS[5]]);
    expect(screen.getByText('1 Total Registered')).toBeInTheDocument();
    expect(screen.getByText('1 registered cheque across all months')).toBeInTheDocument();
    expect(screen.queryAllByTestId('cell-count')).toHaveLength(0);
    expect(summary()).toContain('Due / Overdue0 cheques');
  });
});

describe('ChequeCalendar navigation', () => {
  it('moves across the year end and keeps the selection until "Today"', async () => {
    renderCalendar();
    await user().click(screen.getByRole('button', { name: 'Next Month' }));
    expect(monthLabel()).toBe('January 2027');
    expect(cell('2026-12-28')).toBeInTheDocument();
    expect(longDate()).toBe('Monday, December 14, 2026');
    await user().click(screen.getByRole('button', { name: 'Previous Month' }));
    await user().click(screen.getByRole('button', { name: 'Previous Month' }));
    expect(monthLabel()).toBe('November 2026');
    await user().click(cell('2026-11-03'));
    await user().click(screen.getByRole('button', { name: 'Today' }));
    expect(monthLabel()).toBe('December 2026');
    expect(cell('2026-12-14')).toHaveAttribute('aria-pressed', 'true');
  });

  it('selects a neighbour month day without leaving the month shown', async () => {
    renderCalendar();
    await user().click(cell('2027-01-02'));
    expect(monthLabel()).toBe('December 2026');
    expect(longDate()).toBe('Saturday, January 2, 2027');
    expect(panelPayees()).toEqual(['Cleared Jan']);
    expect(screen.getByText('1 Cheque')).toBeInTheDocument();
  });

  it('keeps month, selection, filter and search while hidden', async () => {
    const { props, rerender } = renderCalendar();
    await user().click(screen.getByRole('button', { name: 'Next Month' }));
    await user().click(cell('2027-01-02'));
    await user().click(screen.getByRole('button', { name: 'Printed' }));
    await user().type(screen.getByPlaceholderText('Search payee, bank, amount...'), 'x');
    rerender(<ChequeCalendar {...props} isOpen={false} />);
    expect(screen.queryByRole('dialog')).toBeNull();
    rerender(<ChequeCalendar {...props} isOpen />);
    expect(monthLabel()).toBe('January 2027');
    expect(longDate()).toBe('Saturday, January 2, 2027');
    expect(screen.getByRole('button', { name: 'Printed' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByPlaceholderText('Search payee, bank, amount...')).toHaveValue('x');
  });

  it('keeps the start day as today after midnight', () => {
    const { props, rerender } = renderCalendar();
    vi.setSystemTime(new Date(2026, 11, 15, 0, 10));
    rerender(<ChequeCalendar {...props} records={[rec({ date: '2026-12-15' })]} />);
    expect(cell('2026-12-14')).toHaveAttribute('aria-pressed', 'true');
    expect(cellBadges('2026-12-15')).toEqual(['1 Post-Dated']);
  });
});

describe('ChequeCalendar actions', () => {
  it('calls each operation of a day record and never closes itself', async () => {
    const { cb } = renderCalendar();
    await user().click(cell('2026-12-20'));
    const second = within(screen.getAllByTestId('day-record')[2]);
    expect(second.getByText('Standard Sri Lanka CTS (180mm × 90mm) • #000451')).toBeInTheDocument();
    expect(second.getByText('Post-Dated')).toBeInTheDocument();
    await user().click(second.getByRole('button', { name: 'Load into Form' }));
    expect(cb.onSelectRecord).toHaveBeenCalledWith(RECORDS[2]);
    await user().click(second.getByRole('button', { name: 'Print Cheque' }));
    expect(cb.onDirectPrint).toHaveBeenCalledWith(RECORDS[2]);
    await user().selectOptions(second.getByRole('combobox', { name: 'Status' }), 'cancelled');
    expect(cb.onUpdateRecordStatus).toHaveBeenCalledWith('s2', 'cancelled');
    await user().click(second.getByRole('button', { name: 'Delete Cheque Record' }));
    expect(cb.onDeleteRecord).toHaveBeenCalledWith('s2');
    await user().click(screen.getByRole('button', { name: '+ New Cheque' }));
    expect(cb.onCreateForDate).toHaveBeenCalledWith('2026-12-20');
    expect(cb.onClose).not.toHaveBeenCalled();
  });

  it('shows "Due Today" for an overdue saved record in the side panel', async () => {
    renderCalendar();
    await user().click(cell('2026-12-11'));
    expect(within(screen.getByTestId('day-record')).getByText('Due Today')).toBeInTheDocument();
  });

  it('draws no print, create or list buttons without their operations', async () => {
    renderCalendar(RECORDS, { onDirectPrint: undefined, onCreateForDate: undefined, onOpenRegister: undefined });
    await user().click(cell('2026-12-20'));
    expect(screen.queryByRole('button', { name: 'Print Cheque' })).toBeNull();
    expect(screen.queryByRole('button', { name: '+ New Cheque' })).toBeNull();
    expect(screen.queryByRole('button', { name: /List View/ })).toBeNull();
  });
});

/** The two dialogs wired as the workspace wires them: one flag each, swapped in one step. */
function Workspace({ records }: { records: ChequeRecord[] }) {
  const [registerOpen, setRegisterOpen] = useState(true);
  const [calendarOpen, setCalendarOpen] = useState(false);
  const [printed, setPrinted] = useState<string[]>([]);
  const [formDate, setFormDate] = useState('');
  const swap = (toCalendar: boolean) => {
    setRegisterOpen(!toCalendar);
    setCalendarOpen(toCalendar);
  };
  const noop = () => {};
  return (
    <>
      <output data-testid="printed">{printed.join(',')}</output>
      <output data-testid="form-date">{formDate}</output>
      <ChequeRegister
        isOpen={registerOpen}
        onClose={() => setRegisterOpen(false)}
        records={records}
        onSelectRecord={noop}
        onDeleteRecord={noop}
        onUpdateRecordStatus={noop}
        onDirectPrint={(r) => setPrinted((p) => [...p, r.id])}
        onOpenCalendar={() => swap(true)}
      />
      <ChequeCalendar
        isOpen={calendarOpen}
        onClose={() => setCalendarOpen(false)}
        records={records}
        onSelectRecord={noop}
        onDeleteRecord={noop}
        onUpdateRecordStatus={noop}
        onDirectPrint={(r) => {
          setPrinted((p) => [...p, r.id]);
          setCalendarOpen(false);
        }}
        onCreateForDate={(date) => {
          setFormDate(date);
          setCalendarOpen(false);
        }}
        onOpenRegister={() => swap(false)}
      />
    </>
  );
}

describe('register and calendar together', () => {
  const dialogs = () => screen.queryAllByRole('dialog').map((d) => d.getAttribute('aria-label'));

  it('swap back and forth, each keeping its own view state', async () => {
    render(<Workspace records={RECORDS} />);
    await user().click(screen.getByRole('button', { name: /^Printed \(1\)/ }));
    await user().click(screen.getByRole('button', { name: /Calendar View/ }));
    expect(dialogs()).toEqual(['Cheque Calendar']);
    await user().click(screen.getByRole('button', { name: 'Next Month' }));
    await user().click(screen.getByRole('button', { name: /List View/ }));
    expect(dialogs()).toEqual(['Cheque Register & Saved Cheques']);
    expect(screen.getByRole('button', { name: /^Printed \(1\)/ })).toHaveAttribute('aria-pressed', 'true');
    await user().click(screen.getByRole('button', { name: /Calendar View/ }));
    expect(monthLabel()).toBe('January 2027');
  });

  it('"Load into Form" keeps the calendar open, "Print Cheque" leaves it closed', async () => {
    render(<Workspace records={RECORDS} />);
    await user().click(screen.getByRole('button', { name: /Calendar View/ }));
    await user().click(cell('2026-12-11'));
    await user().click(screen.getByRole('button', { name: 'Load into Form' }));
    expect(dialogs()).toEqual(['Cheque Calendar']);
    await user().click(screen.getByRole('button', { name: 'Print Cheque' }));
    expect(dialogs()).toEqual([]);
    expect(screen.getByTestId('printed')).toHaveTextContent('old');
  });

  it('"+ New Cheque" hands over the selected day and leaves the calendar closed', async () => {
    render(<Workspace records={RECORDS} />);
    await user().click(screen.getByRole('button', { name: /Calendar View/ }));
    await user().click(screen.getByRole('button', { name: '+ New Cheque' }));
    expect(dialogs()).toEqual([]);
    expect(screen.getByTestId('form-date')).toHaveTextContent('2026-12-14');
  });
});
