// A cheque whose amount has no words never reaches paper, whichever way the print is asked
// for, and says why; an amount already past the words can be cut down in the amount box.
import { fireEvent, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_CALIBRATION } from './model';
import { clickIn, fillForm, record, renderApp } from './app/testing/page';

// 10:00 on 15 June 2026 in Colombo.
const NOW = new Date('2026-06-15T04:30:00.000Z');

afterEach(() => {
  vi.useRealTimers();
});

const TOO_LARGE = 'Cannot print: the amount is too large to write in words on the Indian scale (at most Rs. 9,999,999,999.99).';
// Without the stars, figures of ten digits keep to their box.
const indian = { ...DEFAULT_CALIBRATION, numberingScale: 'indian', addStarProtection: false };
// Stored without words: the Indian scale has none for it. (Words stored with such a record were
// typed for it and stay as stored, see AppRecordWords.test.tsx.)
const large = record({
  id: 'rec-large',
  payee: 'Ceylon Electricity Board',
  amount: 12_345_678_901,
  amountInWords: '',
});

const register = () => screen.getByRole('dialog', { name: 'Cheque Register & Saved Cheques' });
const calendar = () => screen.getByRole('dialog', { name: 'Cheque Calendar' });
const printDialog = () => screen.getByRole('dialog', { name: 'Print Cheque Preview' });
const words = () => screen.getByPlaceholderText('Words will generate automatically as you type...') as HTMLTextAreaElement;
const amountBox = () => screen.getByPlaceholderText('0.00') as HTMLInputElement;
const printButtons = () => screen.getAllByRole('button', { name: 'Print Cheque' }) as HTMLButtonElement[];

function start(records = [large]) {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  renderApp({ records, calibration: indian });
}

function openRegister() {
  fireEvent.click(screen.getByRole('button', { name: /^Cheques Register/ }));
  return register();
}

describe('a cheque whose amount has no words', () => {
  it('loaded for editing: no words, and both print buttons disabled, saying why', () => {
    start();
    fireEvent.click(within(openRegister()).getByTitle('Load this cheque into editor'));
    expect(amountBox().value).toBe('12345678901');
    expect(words().value).toBe('');
    expect(printButtons()).toHaveLength(2);
    for (const button of printButtons()) {
      expect(button.disabled).toBe(true);
      expect(button.title).toBe(TOO_LARGE);
    }
    expect(words()).toHaveAccessibleDescription(TOO_LARGE);
  });

  it.each([
    ['the register', () => fireEvent.click(within(openRegister()).getByTitle('Print this cheque'))],
    ['the calendar', () => {
      fireEvent.click(screen.getByRole('button', { name: 'Calendar' }));
      clickIn(calendar(), 'Print Cheque');
    }],
  ])('printed from %s: the dialog offers the test sheets only, and says why', (_from, print) => {
    start();
    print();
    const dialog = within(printDialog());
    expect(dialog.getByTestId('print-refusal')).toHaveTextContent(TOO_LARGE);
    const enabled = (name: string) => !(dialog.getByRole('button', { name }) as HTMLButtonElement).disabled;
    expect(['Print Cheque Now', 'Print Dialog', 'Test Sheet', 'A4 Ruler Test'].map(enabled)).toEqual([false, false, true, true]);
  });

  it('words emptied by hand: the buttons say that the words are empty', () => {
    start([]);
    fillForm('Sri Lanka Telecom', '1500');
    fireEvent.change(words(), { target: { value: '' } });
    for (const button of printButtons()) {
      expect(button.disabled).toBe(true);
      expect(button.title).toBe('Cannot print: the amount in words is empty.');
    }
    fireEvent.change(words(), { target: { value: 'Fifteen Hundred Rupees Only' } });
    for (const button of printButtons()) expect(button.disabled).toBe(false);
  });

  it('an amount past the words is cut down digit by digit until it has words and prints', () => {
    // Words short enough for the leaf's two lines once the amount is cut down.
    start([{ ...large, amount: 200_000_000_000.5 }]);
    fireEvent.click(within(openRegister()).getByTitle('Load this cheque into editor'));
    const steps = ['200000000000.', '200000000000', '20000000000', '2000000000'].map((text) => {
      fireEvent.change(amountBox(), { target: { value: text } });
      return amountBox().value;
    });
    expect(steps).toEqual(['200000000000.', '200000000000', '20000000000', '2000000000']);
    expect(words().value).toBe('Two Hundred Crores Rupees and Zero Cents Only');
    for (const button of printButtons()) expect([button.title, button.disabled]).toEqual(['', false]);
    // Past the words, no digit is added.
    fireEvent.change(amountBox(), { target: { value: '20000000000' } });
    expect(amountBox().value).toBe('2000000000');
  });
});
