// Words typed by hand that no longer follow the amount: the editor says so, and "Print Cheque Now"
// (and "Print Dialog") ask once, naming both, before the cheque goes out with the words as typed.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { ChequeRecord } from './model';
import { fillForm, pdfText, renderApp, storedJson } from './app/testing/page';
import { installFakeHost, type FakeHost } from './print/testing/fakeHost';

const TYPED = 'Two Thousand Five Hundred Rupees and Zero Cents Only';
const OWN = 'Twenty Five Thousand Rupees and Zero Cents Only';

let host: FakeHost;
beforeEach(() => {
  // Every write first asks for the room left on the data folder's disk: an answer that tells nothing lets it go ahead.
  host = installFakeHost(true, { get_data_folder_space: null });
});
afterEach(() => {
  host.remove();
});

const printDialog = () => screen.getByRole('dialog', { name: 'Print Cheque Preview' });
const confirm = () => screen.queryByRole('alertdialog', { name: 'Words Do Not Match the Amount' });
const words = () => screen.getByPlaceholderText('Words will generate automatically as you type...') as HTMLTextAreaElement;

/** 2500 with its words, then the words typed over by hand and the amount changed to 25000. */
function wordsLeftBehind() {
  renderApp();
  fillForm('Sri Lanka Telecom', '2500');
  fireEvent.change(words(), { target: { value: `${TYPED} ` } });
  fireEvent.change(words(), { target: { value: TYPED } });
  fireEvent.change(screen.getByPlaceholderText('0.00'), { target: { value: '25000' } });
  fireEvent.change(words(), { target: { value: `${TYPED}.` } });
  fireEvent.change(words(), { target: { value: TYPED } });
  fireEvent.click(screen.getAllByRole('button', { name: 'Print Cheque' })[0]);
}

describe('words that do not follow the amount', () => {
  it('the editor says so beside them while they differ', () => {
    wordsLeftBehind();
    fireEvent.click(within(printDialog()).getByRole('button', { name: 'Cancel' }));
    expect(words().value).toBe(TYPED);
    expect(document.getElementById('words-mismatch')).toHaveTextContent('do not follow the amount (Rs. 25,000.00)');
  });

  it.each([
    ['Print Cheque Now', 'print_pdf_direct', 'Cheque sent directly to printer successfully.'],
    ['Print Dialog', 'print_pdf_dialog', 'Print dialog opened.'],
  ])('"%s" asks once, naming both; Go Back sends nothing; confirmed, the words print as typed', async (name, command, answer) => {
    wordsLeftBehind();
    fireEvent.click(within(printDialog()).getByRole('button', { name }));
    const asked = confirm()!;
    expect(within(asked).getByTestId('typed-words')).toHaveTextContent(TYPED);
    expect(within(asked).getByTestId('figures')).toHaveTextContent('Rs. 25,000.00');
    expect(within(asked).getByTestId('own-words')).toHaveTextContent(OWN);

    fireEvent.click(within(asked).getByRole('button', { name: 'Go Back' }));
    expect(confirm()).toBeNull();
    fireEvent.click(within(printDialog()).getByRole('button', { name }));
    fireEvent.click(within(confirm()!).getByRole('button', { name: 'Print Words as Typed' }));
    expect(confirm()).toBeNull();
    await waitFor(() => expect(host.of(command)).toHaveLength(1));
    const text = pdfText(host.of(command)[0].args);
    expect(text).toContain('Two Thousand Five Hundred');
    expect(text).not.toContain('Twenty Five Thousand');
    await act(async () => host.of(command)[0].resolve(answer));
    await waitFor(() => expect(within(printDialog()).getByRole('status')).not.toHaveTextContent(/^Sending|^Opening/));
    if (command === 'print_pdf_dialog') {
      await act(async () => void host.emit('print_dialog_closed', { outcome: 'printed', printer: 'HP', message: 'Cheque printed from the print dialog on HP.' }));
    }
    const stored = () => (storedJson<ChequeRecord[] | null>('records') ?? []).map((r) => [r.amount, r.amountInWords]);
    await waitFor(() => expect(stored()).toEqual([[25000, TYPED]]));
  });

  it('words that follow the amount print without a question', async () => {
    renderApp();
    fillForm('Sri Lanka Telecom', '25000');
    fireEvent.click(screen.getAllByRole('button', { name: 'Print Cheque' })[0]);
    fireEvent.click(within(printDialog()).getByRole('button', { name: 'Print Cheque Now' }));
    expect(confirm()).toBeNull();
    await waitFor(() => expect(host.of('print_pdf_direct')).toHaveLength(1));
    expect(pdfText(host.of('print_pdf_direct')[0].args)).toContain('Twenty Five Thousand');
  });
});
