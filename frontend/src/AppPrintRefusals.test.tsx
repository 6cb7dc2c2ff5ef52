// A cheque whose printed texts the paper cannot take as shown (characters the print fonts lack,
// a text too long for its place on the leaf) is not printed: both Print Cheque buttons and the
// print dialog refuse it, and the editor says why beside the field while it is typed.
import { fireEvent, screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { fillForm, renderApp } from './app/testing/page';

const LONG_PAYEE =
  'The Board of Trustees of the Sri Lanka Ceylon Electricity Board Employees Provident Fund, Colombo 07, Account No 1234567890';

const printButtons = () => screen.getAllByRole('button', { name: 'Print Cheque' }) as HTMLButtonElement[];
const payeeBox = () => screen.getByPlaceholderText('Enter Payee Name...');
const amountBox = () => screen.getByPlaceholderText('0.00');
const wordsBox = () => screen.getByPlaceholderText('Words will generate automatically as you type...');

type Box = () => HTMLElement;

describe('texts the paper cannot take', () => {
  it.each<[string, string, string, Box, RegExp, string?]>([
    ['a Sinhala payee', 'ශ්‍රී ලංකා ටෙලිකොම් පීඑල්සී', '2500', payeeBox,
      /^Cannot print: the payee has characters the cheque's print fonts cannot show: "ශ" U\+0DC1, /],
    ['a Tamil payee', 'இலங்கை தொலைத்தொடர்பு நிறுவனம்', '2500', payeeBox,
      /^Cannot print: the payee has characters the cheque's print fonts cannot show: "இ" U\+0B87, /],
    ['a payee of 120 characters', LONG_PAYEE, '2500', payeeBox,
      /^Cannot print: the payee is \d+ characters too long for its line before "or Bearer"\.$/],
    ['figures too wide for their box', 'Sri Lanka Telecom', '1000000000', amountBox,
      /^Cannot print: the amount in figures is 47\.1 mm wide; its box holds 46 mm\.$/],
    ['words that need a third line even at 7 pt', 'Sri Lanka Telecom', '1234567.89', wordsBox,
      /^Cannot print: the amount in words needs 3 lines even at 7 pt, and the leaf has 2\. Shorten them by hand in the words box\.$/,
      `One Million Two Hundred Thirty Four Thousand Five Hundred Sixty Seven Rupees and Eighty Nine Cents Only, ${'being the sum owed for the supply of goods to the office '.repeat(2)}`],
  ])('%s: no print from either button or the dialog, and the editor says why beside the field', (_case, payee, amount, box, reason, words) => {
    renderApp();
    fillForm(payee, amount);
    if (words !== undefined) fireEvent.change(wordsBox(), { target: { value: words } });
    // Hand-typed words are also told apart from the figures' own: the refusal is the first note.
    const refusal = box().getAttribute('aria-describedby')?.split(' ')[0];
    expect(refusal).toBeDefined();
    const text = document.getElementById(refusal!)!.textContent!;
    expect(text).toMatch(reason);
    for (const button of printButtons()) {
      expect(button.disabled).toBe(true);
      expect(button.title).toBe(text);
    }
    // Only one field is at fault: the others carry no note.
    expect([payeeBox(), amountBox(), wordsBox()].filter((b) => b.getAttribute('aria-describedby'))).toEqual([box()]);
  });

  it('the dialog, opened for such a cheque from the register, refuses it and still offers the test sheets', () => {
    renderApp({
      records: [{ id: 'rec-1', bankId: 'sri-lanka-cts-standard', bankName: 'x', chequeType: 'account_payee', date: '2026-06-15',
        payee: 'இலங்கை தொலைத்தொடர்பு', amount: 2500, amountInWords: 'Two Thousand Five Hundred Rupees and Zero Cents Only',
        status: 'saved', createdAt: '2026-06-01T00:00:00.000Z' }],
    });
    fireEvent.click(screen.getByRole('button', { name: /^Cheques Register/ }));
    fireEvent.click(within(screen.getByRole('dialog', { name: 'Cheque Register & Saved Cheques' })).getByTitle('Print this cheque'));
    const dialog = within(screen.getByRole('dialog', { name: 'Print Cheque Preview' }));
    expect(dialog.getByTestId('print-refusal')).toHaveTextContent(/^Cannot print: the payee has characters/);
    const enabled = (name: string) => !(dialog.getByRole('button', { name }) as HTMLButtonElement).disabled;
    expect(['Print Cheque Now', 'Print Dialog', 'Test Sheet', 'A4 Ruler Test'].map(enabled)).toEqual([false, false, true, true]);
  });

  it.each([
    ['accented Latin letters and a typographic apostrophe', 'Société Générale – Müller’s Café', '2500'],
    ['ten million, whose figures and words both fit', 'Sri Lanka Telecom', '10000000'],
  ])('%s: printed', (_case, payee, amount) => {
    renderApp();
    fillForm(payee, amount);
    for (const button of printButtons()) expect([button.title, button.disabled]).toEqual(['', false]);
  });

  it('the note follows the typing: it goes once the payee is cut to fit', () => {
    renderApp();
    fillForm(LONG_PAYEE, '2500');
    expect(payeeBox()).toHaveAttribute('aria-describedby');
    fireEvent.change(payeeBox(), { target: { value: LONG_PAYEE.slice(0, 40) } });
    expect(payeeBox()).not.toHaveAttribute('aria-describedby');
    for (const button of printButtons()) expect(button.disabled).toBe(false);
  });
});
