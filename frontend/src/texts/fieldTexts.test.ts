import { describe, expect, it } from 'vitest';
import { splitDateDigits } from './dateDigits';
import { chequeFieldTexts } from './fieldTexts';
import { formatAmount, formatRupees, formatRupeesWhole } from './figures';
import { applyStarProtection } from './stars';

describe('formatAmount', () => {
  it.each<[number | null | undefined, string]>([
    [null, '0.00'],
    [undefined, '0.00'],
    [NaN, '0.00'],
    [0, '0.00'],
    [0.05, '0.05'],
    [1234.5, '1,234.50'],
    [1_000_000, '1,000,000.00'],
    [999_999_999_999.99, '999,999,999,999.99'],
    [-5, '-5.00'],
    [0.1 + 0.2, '0.30'],
    [0.125, '0.13'],
    [-0.125, '-0.13'],
    [-0.001, '0.00'],
  ])('%s gives %s', (amount, text) => {
    expect(formatAmount(amount)).toBe(text);
  });

  it('writes amounts outside the cheque with the currency', () => {
    expect(formatRupees(1234.5)).toBe('Rs. 1,234.50');
    expect(formatRupeesWhole(1234.5)).toBe('Rs. 1,234');
    expect(formatRupeesWhole(null)).toBe('Rs. 0');
  });
});

describe('applyStarProtection', () => {
  it.each<[string | null | undefined, boolean | undefined, string]>([
    ['  Ceylon Electricity Board ', undefined, '** Ceylon Electricity Board **'],
    ['  Ceylon Electricity Board ', true, '** Ceylon Electricity Board **'],
    ['**Paid**', true, '**Paid**'],
    ['** Ceylon Electricity Board **', false, 'Ceylon Electricity Board'],
    ['Ceylon Electricity Board', false, 'Ceylon Electricity Board'],
    ['*** A * B ***', false, 'A * B'],
    ['***', false, ''],
    ['   ', true, ''],
    ['   ', false, ''],
    ['', true, ''],
    [null, true, ''],
    [undefined, false, ''],
  ])('%j with the flag %s gives %j', (text, on, result) => {
    expect(applyStarProtection(text, on)).toBe(result);
  });
});

describe('splitDateDigits', () => {
  const empty = ['', '', '', '', '', '', '', ''];
  it.each<[string | null | undefined, boolean | undefined, string[]]>([
    ['2026-06-07', true, ['0', '7', '0', '6', ' ', ' ', '2', '6']],
    ['2026-06-07', undefined, ['0', '7', '0', '6', ' ', ' ', '2', '6']],
    ['2026-06-07', false, ['0', '7', '0', '6', '2', '0', '2', '6']],
    ['1999-12-31', true, ['3', '1', '1', '2', ' ', ' ', '9', '9']],
    // Short pieces leave boxes empty; extra characters are dropped.
    ['26-6-7', false, ['7', '', '6', '', '2', '6', '', '']],
    ['20260-061-071-x', false, ['0', '7', '0', '6', '2', '0', '2', '6']],
    ['', true, empty],
    [null, true, empty],
    [undefined, false, empty],
    ['2026-06', true, empty],
    ['2026--07', true, empty],
  ])('%j with skip %s', (date, skip, boxes) => {
    expect(splitDateDigits(date, skip)).toEqual(boxes);
  });
});

describe('chequeFieldTexts', () => {
  const cheque = { date: '2026-06-07', payee: ' Sri Lanka Telecom ', amountInWords: 'Five Rupees and Zero Cents Only', amount: 1234.5 };

  it('frames payee, words and figures with stars and skips the year by default', () => {
    expect(chequeFieldTexts(cheque, {})).toEqual({
      dateBoxes: ['0', '7', '0', '6', ' ', ' ', '2', '6'],
      payee: '** Sri Lanka Telecom **',
      amountInWords: '** Five Rupees and Zero Cents Only **',
      amount: '** 1,234.50 **',
    });
  });

  it('follows the calibration flags when they are off', () => {
    expect(chequeFieldTexts(cheque, { addStarProtection: false, skipPreprintedYear: false })).toEqual({
      dateBoxes: ['0', '7', '0', '6', '2', '0', '2', '6'],
      payee: 'Sri Lanka Telecom',
      amountInWords: 'Five Rupees and Zero Cents Only',
      amount: '1,234.50',
    });
  });

  it('leaves empty fields blank instead of printing lone stars', () => {
    const texts = chequeFieldTexts({ date: '', payee: '   ', amountInWords: '', amount: null }, null);
    expect(texts).toEqual({ dateBoxes: ['', '', '', '', '', '', '', ''], payee: '', amountInWords: '', amount: '' });
    expect(chequeFieldTexts({ ...cheque, amount: 0 }, null).amount).toBe('** 0.00 **');
  });
});
