// A record keeps what went to paper: words typed by hand load as they were stored and print as
// stored, and a printed cheque whose words change is another cheque, with a record of its own.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_CALIBRATION, type ChequeRecord } from './model';
import { pdfText, record, renderApp, storedJson, type Stored } from './app/testing/page';
import { installFakeHost, type FakeHost } from './print/testing/fakeHost';

// 10:00 on 15 June 2026 in Colombo.
const NOW = new Date('2026-06-15T04:30:00.000Z');
const HAND = 'One Thousand Five Hundred Rupees and Cents 00/100 Only';
const OWN = 'One Thousand Five Hundred Rupees and Zero Cents Only';
const PRINTED_AT = '2026-06-14T05:00:00.000Z';
const printedRecord = record({ id: 'rec-printed', amountInWords: HAND, status: 'printed', printedAt: PRINTED_AT });

let host: FakeHost;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  host = installFakeHost(true, { get_data_folder_space: null });
});
afterEach(() => {
  host.remove();
  vi.useRealTimers();
});

const printDialog = () => screen.getByRole('dialog', { name: 'Print Cheque Preview' });
const words = () => screen.getByPlaceholderText('Words will generate automatically as you type...') as HTMLTextAreaElement;
const saveButton = () => screen.getByRole('button', { name: /^(Save Cheque to Register|Update Saved Cheque)$/ });
const records = () => storedJson<ChequeRecord[] | null>('records') ?? [];

function start(stored: Stored = { records: [printedRecord] }) {
  renderApp(stored);
  fireEvent.click(screen.getByRole('button', { name: /^Cheques Register/ }));
  const register = screen.getByRole('dialog', { name: 'Cheque Register & Saved Cheques' });
  fireEvent.click(within(register).getByTitle('Load this cheque into editor'));
}

/** "Print Cheque Now", through the question on hand-typed words; answers the PDF's texts. */
async function printNow(): Promise<string> {
  fireEvent.click(screen.getAllByRole('button', { name: 'Print Cheque' })[0]);
  fireEvent.click(within(printDialog()).getByRole('button', { name: 'Print Cheque Now' }));
  const asked = screen.queryByRole('alertdialog', { name: 'Words Do Not Match the Amount' });
  if (asked) fireEvent.click(within(asked).getByRole('button', { name: 'Print Words as Typed' }));
  // The same cheque printed again is asked for first.
  const again = screen.queryByRole('alertdialog', { name: 'This Cheque Was Already Printed' });
  if (again) fireEvent.click(within(again).getByRole('button', { name: 'Print Again' }));
  await waitFor(() => expect(host.of('print_pdf_direct')).toHaveLength(1));
  const [call] = host.of('print_pdf_direct');
  await act(async () => call.resolve('Cheque sent directly to printer successfully.'));
  await waitFor(() => expect(within(printDialog()).getByRole('status')).toHaveTextContent('Cheque sent directly to printer successfully.'));
  fireEvent.click(within(printDialog()).getByRole('button', { name: 'Cancel' }));
  return pdfText(call.args).replace(/\s+/g, ' ');
}

describe('a printed record with words typed by hand', () => {
  it('loaded by Edit, reprinted and updated unchanged, keeps its words on paper and in the register', async () => {
    start();
    expect(words().value).toBe(HAND);
    // Manual mode: the amount's own words are one press away, and nothing rewrites the stored ones.
    expect(screen.getByRole('button', { name: 'Auto' })).toBeInTheDocument();
    expect(saveButton()).toHaveTextContent('Update Saved Cheque');

    vi.setSystemTime(new Date(NOW.getTime() + 60_000));
    const paper = await printNow();
    expect(paper).toContain('Cents 00/100 Only');
    expect(paper).not.toContain('Zero Cents');
    await waitFor(() => expect(records()[0]?.printedAt).toBe(new Date(NOW.getTime() + 60_000).toISOString()));

    fireEvent.click(saveButton());
    await waitFor(() => expect(screen.getByText('Cheque for "Sri Lanka Telecom" updated in Register!')).toBeInTheDocument());
    expect(records()).toEqual([{ ...printedRecord, printedAt: new Date(NOW.getTime() + 60_000).toISOString(), printer: expect.any(String) }]);
  });

  it('stored with words of another scale, loads them as stored', () => {
    const western = record({ amount: 150_000, amountInWords: 'One Hundred Fifty Thousand Rupees and Zero Cents Only', status: 'printed', printedAt: PRINTED_AT });
    start({ records: [western], calibration: { ...DEFAULT_CALIBRATION, numberingScale: 'indian' } });
    expect(words().value).toBe(western.amountInWords);
    expect(saveButton()).toHaveTextContent('Update Saved Cheque');
  });
});

describe('the words of a printed record changed', () => {
  it.each([
    ['saved', () => fireEvent.click(saveButton()), 'saved'],
    ['printed', () => printNow(), 'printed'],
  ] as const)('and %s: a new record, the printed one left as it went out', async (_case, finish, status) => {
    start({ records: [{ ...printedRecord, amountInWords: OWN }] });
    fireEvent.change(words(), { target: { value: HAND } });
    expect(saveButton()).toHaveTextContent('Save Cheque to Register');
    await finish();
    await waitFor(() => expect(records()).toHaveLength(2));
    expect(records()[0]).toMatchObject({ amountInWords: HAND, status });
    expect(records()[0].id).not.toBe(printedRecord.id);
    expect(records()[1]).toEqual({ ...printedRecord, amountInWords: OWN });
    expect(saveButton()).toHaveTextContent('Update Saved Cheque');
  });

  it('only by blanks at the ends or doubled: the same words, updated in place', async () => {
    start({ records: [{ ...printedRecord, amountInWords: OWN }] });
    fireEvent.change(words(), { target: { value: ` ${OWN.replace(' Rupees', '  Rupees')} ` } });
    expect(screen.queryByRole('button', { name: 'Auto' })).toBeNull();
    expect(saveButton()).toHaveTextContent('Update Saved Cheque');
    fireEvent.click(saveButton());
    await waitFor(() => expect(screen.getByText('Cheque for "Sri Lanka Telecom" updated in Register!')).toBeInTheDocument());
    expect(records().map((r) => [r.id, r.status, r.printedAt])).toEqual([[printedRecord.id, 'printed', PRINTED_AT]]);
  });
});
