import { describe, expect, it } from 'vitest';
import { hasHandWords, isManualAfterEdit, wordsMismatch } from './handWords';

const W2500 = 'Two Thousand Five Hundred Rupees and Zero Cents Only';
const W25000 = 'Twenty Five Thousand Rupees and Zero Cents Only';

describe('wordsMismatch', () => {
  it.each<[string, number | null, string, string, ReturnType<typeof wordsMismatch>]>([
    ['the amount\'s own words', 2500, W2500, 'western', undefined],
    ['words of an earlier amount', 25000, W2500, 'western', { typed: W2500, own: W25000, figures: '25,000.00' }],
    ['a blank typed after the words', 2500, `${W2500} `, 'western', undefined],
    ['blanks before the words and a doubled one inside', 2500, `  Two Thousand  Five Hundred Rupees and Zero Cents Only`, 'western', undefined],
    ['a word run together', 2500, W2500.replace('Two Thousand', 'TwoThousand'), 'western',
      { typed: W2500.replace('Two Thousand', 'TwoThousand'), own: W2500, figures: '2,500.00' }],
    ['another letter case', 2500, W2500.toUpperCase(), 'western', { typed: W2500.toUpperCase(), own: W2500, figures: '2,500.00' }],
    ['western words on the Indian scale', 2_500_000, 'Two Million Five Hundred Thousand Rupees and Zero Cents Only', 'indian',
      { typed: 'Two Million Five Hundred Thousand Rupees and Zero Cents Only', own: 'Twenty Five Lakhs Rupees and Zero Cents Only', figures: '2,500,000.00' }],
    ['words typed for an amount past the scale', 12_345_678_901, 'Twelve Billion ...', 'indian', { typed: 'Twelve Billion ...', own: '', figures: '12,345,678,901.00' }],
    ['no words (the refusal tells)', 2500, '  ', 'western', undefined],
    ['no amount', null, 'Typed by hand', 'western', undefined],
  ])('%s', (_case, amount, amountInWords, scale, expected) => {
    expect(wordsMismatch({ amount, amountInWords }, scale)).toEqual(expected);
  });
});

describe('isManualAfterEdit: an edit that leaves the amount\'s own words keeps the words automatic', () => {
  it.each<[string, string, number | null, boolean]>([
    ['a space typed and deleted again', W2500, 2500, false],
    ['a space typed after the words', `${W2500} `, 2500, false],
    ['a space doubled inside the words', W2500.replace(' Rupees', '  Rupees'), 2500, false],
    ['a letter typed after the words', `${W2500}.`, 2500, true],
    ['words of another amount', W2500, 25000, true],
    ['all words deleted', '', 2500, true],
    ['words typed with no amount', 'Two Thousand', null, true],
  ])('%s', (_case, typed, amount, manual) => {
    expect(isManualAfterEdit(typed, amount, 'western')).toBe(manual);
  });
});

describe('hasHandWords: a stored cheque whose words are not its amount\'s own', () => {
  it.each<[string, string, string, boolean]>([
    ['the own words', W2500, 'western', false],
    ['the own words with a stray blank', ` ${W2500} `, 'western', false],
    ['words with the cents typed as a fraction', 'Two Thousand Five Hundred Rupees and Cents 00/100 Only', 'western', true],
    ['western words on the Indian scale', 'Two Million Five Hundred Thousand Rupees and Zero Cents Only', 'indian', true],
    ['no words', '', 'western', true],
  ])('%s', (_case, amountInWords, scale, hand) => {
    const amount = scale === 'indian' ? 2_500_000 : 2500;
    expect(hasHandWords({ amount, amountInWords }, scale)).toBe(hand);
  });
});
