// The register keeps every leaf that went out: a second cheque printed or saved from the same
// form gets a record of its own, and editing a printed cheque never turns it back into a due one.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChequeRecord } from './model';
import { fillForm, renderApp, storedJson } from './app/testing/page';
import { installFakeHost, type FakeHost } from './print/testing/fakeHost';

// 10:00 on 15 June 2026 in Colombo: the new cheques are dated today, so a saved one is due.
const NOW = new Date('2026-06-15T04:30:00.000Z');

let host: FakeHost;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  // Every write first asks for the room left on the data folder's disk: an answer that tells nothing lets it go ahead.
  host = installFakeHost(true, { get_data_folder_space: null });
});
afterEach(() => {
  host.remove();
  vi.useRealTimers();
});

const printDialog = () => screen.getByRole('dialog', { name: 'Print Cheque Preview' });
const records = () => storedJson<ChequeRecord[] | null>('records') ?? [];
const stored = () => records().map((r) => [r.payee, r.amount, r.status]);
/** Writes wait for the host's word on the room left: the register is stored a moment later. */
const storedSoon = (expected: readonly unknown[]) => waitFor(() => expect(stored()).toEqual(expected));
const banner = () => screen.queryByText(/^Cheque Date Alert/);

/** Opens the print dialog, prints through the host (`again`: past the question a printed cheque asks) and closes the dialog again. */
async function printFromForm(again = false) {
  const printed = host.of('print_pdf_direct').length;
  fireEvent.click(screen.getAllByRole('button', { name: 'Print Cheque' })[0]);
  fireEvent.click(within(printDialog()).getByRole('button', { name: 'Print Cheque Now' }));
  if (again) fireEvent.click(within(screen.getByRole('alertdialog', { name: 'This Cheque Was Already Printed' })).getByRole('button', { name: 'Print Again' }));
  await waitFor(() => expect(host.of('print_pdf_direct')).toHaveLength(printed + 1));
  await act(async () => host.of('print_pdf_direct')[printed].resolve('Cheque sent directly to printer successfully.'));
  await waitFor(() => expect(within(printDialog()).getByRole('status')).toHaveTextContent('Cheque sent directly to printer successfully.'));
  fireEvent.click(within(printDialog()).getByRole('button', { name: 'Cancel' }));
}

function editFromRegister(payee: string) {
  fireEvent.click(screen.getByRole('button', { name: /^Cheques Register/ }));
  const register = screen.getByRole('dialog', { name: 'Cheque Register & Saved Cheques' });
  const row = within(register).getAllByTestId('register-row').find((r) => r.textContent?.includes(payee));
  fireEvent.click(within(row!).getByTitle('Load this cheque into editor'));
}

describe('a form bound to a printed record', () => {
  it('Alpha printed, then Beta printed without Clear: two printed records', async () => {
    renderApp();
    fillForm('Alpha Traders', '1000');
    await printFromForm();
    fillForm('Beta Holdings', '2000');
    await printFromForm();
    await storedSoon([
      ['Beta Holdings', 2000, 'printed'],
      ['Alpha Traders', 1000, 'printed'],
    ]);
  });

  // The save button says what it will do: update the printed record, or save a new one.
  it.each([
    ['unchanged: the printed record keeps its status, and nothing is due', () => {}, 'Update Saved Cheque', [['Alpha Traders', 1000, 'printed']], null],
    ['with another payee: a new saved record beside the printed one', () => fillForm('Beta Holdings', '1000'), 'Save Cheque to Register',
      [['Beta Holdings', 1000, 'saved'], ['Alpha Traders', 1000, 'printed']], 'Cheque Date Alert: You have 1 post-dated cheque due today or overdue!'],
  ] as const)('loaded by Edit and saved %s', async (_case, change, label, records, due) => {
    renderApp();
    fillForm('Alpha Traders', '1000');
    await printFromForm();
    editFromRegister('Alpha Traders');
    change();
    fireEvent.click(screen.getByRole('button', { name: label }));
    await storedSoon(records);
    expect(banner()?.textContent ?? null).toBe(due);
  });

  it('printed again unchanged (a jam): still one record, its print time renewed', async () => {
    renderApp();
    fillForm('Alpha Traders', '1000');
    await printFromForm();
    await waitFor(() => expect(records()).toHaveLength(1));
    const [first] = records();
    // A second press asks first, naming when and where it printed; "Go Back" prints nothing.
    fireEvent.click(screen.getAllByRole('button', { name: 'Print Cheque' })[0]);
    fireEvent.click(within(printDialog()).getByRole('button', { name: 'Print Cheque Now' }));
    const question = screen.getByRole('alertdialog', { name: 'This Cheque Was Already Printed' });
    expect(question).toHaveTextContent(/It was printed on 15 Jun 2026, 10:00, on .+\./);
    fireEvent.click(within(question).getByRole('button', { name: 'Go Back' }));
    expect(host.of('print_pdf_direct')).toHaveLength(1);
    fireEvent.click(within(printDialog()).getByRole('button', { name: 'Cancel' }));
    vi.setSystemTime(new Date(NOW.getTime() + 60_000));
    await printFromForm(true);
    await waitFor(() => expect(records()[0]?.printedAt).toBe(new Date(NOW.getTime() + 60_000).toISOString()));
    expect(records()).toHaveLength(1);
    expect(records()[0]).toMatchObject({ id: first.id, status: 'printed', createdAt: first.createdAt, printedAt: new Date(NOW.getTime() + 60_000).toISOString() });
  });
});

describe('a form bound to a saved record', () => {
  it('is updated in place by another payee saved and then printed', async () => {
    renderApp();
    fillForm('Alpha Traders', '1000');
    fireEvent.click(screen.getByRole('button', { name: 'Save Cheque to Register' }));
    fillForm('Beta Holdings', '2000');
    fireEvent.click(screen.getByRole('button', { name: 'Update Saved Cheque' }));
    await storedSoon([['Beta Holdings', 2000, 'saved']]);
    await printFromForm();
    await storedSoon([['Beta Holdings', 2000, 'printed']]);
  });
});
