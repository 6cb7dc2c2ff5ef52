// The bin of a register row and of a calendar day row asks once, naming the record, before the
// record leaves the register; "Cancel" keeps it.
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChequeRecord } from './model';
import { record, renderApp, storedJson } from './app/testing/page';

// 10:00 on 15 June 2026 in Colombo: the calendar opens on the records' day.
const NOW = new Date('2026-06-15T04:30:00.000Z');
const printed = record({ id: 'rec-printed', payee: 'Ceylon Electricity Board', amount: 12_500.5, status: 'printed', printedAt: '2026-06-15T03:00:00.000Z' });
const saved = record({ id: 'rec-saved', payee: 'Sri Lanka Telecom', amount: 1500 });

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
});
afterEach(() => vi.useRealTimers());

const question = () => screen.queryByRole('alertdialog', { name: 'Delete Cheque Record' });
const storedIds = () => (storedJson<ChequeRecord[] | null>('records') ?? []).map((r) => r.id);

/** Presses the bin of the printed record's row, in the register or in the calendar's day list. */
const bins: Array<[string, () => void]> = [
  ['a register row', () => {
    fireEvent.click(screen.getByRole('button', { name: /^Cheques Register/ }));
    const register = screen.getByRole('dialog', { name: 'Cheque Register & Saved Cheques' });
    const row = within(register).getAllByTestId('register-row').find((r) => r.textContent?.includes(printed.payee))!;
    fireEvent.click(within(row).getByTitle('Delete record'));
  }],
  ['a calendar day row', () => {
    fireEvent.click(screen.getByRole('button', { name: 'Calendar' }));
    const calendar = screen.getByRole('dialog', { name: 'Cheque Calendar' });
    const item = within(calendar).getAllByRole('listitem').find((r) => r.textContent?.includes(printed.payee))!;
    fireEvent.click(within(item).getByTitle('Delete Cheque Record'));
  }],
];

describe.each(bins)('the bin of %s', (_where, pressBin) => {
  // Where the focus goes is seen in a real browser (tests/browser/delete-record.test.ts).
  it('asks once, naming the payee, the amount and the status; "Cancel" keeps the record', () => {
    renderApp({ records: [saved, printed] });
    pressBin();
    const asked = question()!;
    expect(within(asked).getByTestId('delete-payee')).toHaveTextContent('Ceylon Electricity Board');
    expect(within(asked).getByTestId('delete-amount')).toHaveTextContent('Rs. 12,500.50');
    expect(within(asked).getByTestId('delete-status')).toHaveTextContent('Printed');
    fireEvent.click(within(asked).getByRole('button', { name: 'Cancel' }));
    expect(question()).toBeNull();
    expect(storedIds()).toEqual(['rec-saved', 'rec-printed']);
    expect(screen.queryByText('Cheque removed from register')).toBeNull();
  });

  it('removes only that record once confirmed, and the dialog stays open', async () => {
    renderApp({ records: [saved, printed] });
    pressBin();
    fireEvent.click(within(question()!).getByRole('button', { name: 'Yes, Delete Record' }));
    expect(question()).toBeNull();
    await waitFor(() => expect(storedIds()).toEqual(['rec-saved']));
    expect(screen.getByText('Cheque removed from register')).toBeInTheDocument();
    expect(screen.queryAllByRole('dialog').map((d) => d.getAttribute('aria-label'))).toHaveLength(1);
  });
});
