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
