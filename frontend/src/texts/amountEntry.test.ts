import { describe, expect, it } from 'vitest';
import { parseAmountEntry } from './amountEntry';

describe('parseAmountEntry', () => {
  it.each<[string, number | null]>([
    ['', null],
    ['.', null],
    ['12.', 12],
    ['.5', 0.5],
    ['007.10', 7.1],
    ['12.34', 12.34],
    ['0', 0],
    ['999999999999.99', 999_999_999_999.99],
    ['000999999999999', 999_999_999_999],
  ])('accepts %j as %s', (text, amount) => {
    expect(parseAmountEntry(text)).toEqual({ accepted: true, amount });
  });

  it.each(['12.345', '1,000', '-5', ' 5', '5 ', '5e3', '1.2.3', 'abc', '+1', '١٢', '1000000000000', '1000000000000.5'])(
    'refuses %j',
    (text) => {
      expect(parseAmountEntry(text)).toEqual({ accepted: false });
    },
  );

  it('refuses rupees the chosen scale cannot word', () => {
    expect(parseAmountEntry('9999999999.99', 'indian')).toEqual({ accepted: true, amount: 9_999_999_999.99 });
    expect(parseAmountEntry('10000000000', 'indian')).toEqual({ accepted: false });
    expect(parseAmountEntry('10000000000', 'western')).toEqual({ accepted: true, amount: 10_000_000_000 });
  });
});

describe('parseAmountEntry of an amount already past the words (Indian scale, 10 rupee digits)', () => {
  // [the edit, the box before it, the box after it, taken]
  it.each<[string, string, string, boolean]>([
    ['Backspace at the end of the cents', '12345678901.25', '12345678901.2', true],
    ['Backspace of the point', '12345678901.', '12345678901', true],
    ['Backspace at the end of 12 rupee digits', '123456789012', '12345678901', true],
    ['Delete at the start', '123456789012', '23456789012', true],
    ['a selection deleted or cut', '123456789012.50', '1256789012.50', true],
    ['a selection typed over with fewer digits', '123456789012', '12345678999', true],
    ['a digit typed', '12345678901', '123456789011', false],
    ['a digit typed over a digit', '12345678901', '92345678901', false],
    ['a cent typed', '12345678901.2', '12345678901.25', false],
    ['a leading zero deleted, digits unchanged', '012345678901', '12345678901', true],
    ['a shorter text that is no amount', '12345678901', '1234567890a', false],
  ])('%s: %j to %j is taken: %s', (_edit, before, after, taken) => {
    expect(parseAmountEntry(after, 'indian', before).accepted).toBe(taken);
  });

  it('without the box before the edit, past the words is refused', () => {
    expect(parseAmountEntry('12345678901.2', 'indian')).toEqual({ accepted: false });
  });
});
