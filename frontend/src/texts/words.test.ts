import { describe, expect, it } from 'vitest';
import { amountToWords, groupToWords, indianScaleWords, westernScaleWords } from './words';

describe('amountToWords', () => {
  it.each<[number, string | undefined, string]>([
    [0, undefined, 'Zero Rupees and Zero Cents Only'],
    [0.5, undefined, 'Zero Rupees and Fifty Cents Only'],
    [0.01, undefined, 'Zero Rupees and One Cents Only'],
    [0.29, undefined, 'Zero Rupees and Twenty Nine Cents Only'],
    [1, undefined, 'One Rupees and Zero Cents Only'],
    [1.01, undefined, 'One Rupees and One Cents Only'],
    [21, undefined, 'Twenty One Rupees and Zero Cents Only'],
    [101, undefined, 'One Hundred One Rupees and Zero Cents Only'],
    [110, undefined, 'One Hundred Ten Rupees and Zero Cents Only'],
    [5000, undefined, 'Five Thousand Rupees and Zero Cents Only'],
    [1234.5, undefined, 'One Thousand Two Hundred Thirty Four Rupees and Fifty Cents Only'],
    [1_000_001, 'western', 'One Million One Rupees and Zero Cents Only'],
    [100_000, 'western', 'One Hundred Thousand Rupees and Zero Cents Only'],
    [100_000, 'indian', 'One Lakh Rupees and Zero Cents Only'],
    [150_000, 'indian', 'One Lakh Fifty Thousand Rupees and Zero Cents Only'],
    [2_500_000, 'indian', 'Twenty Five Lakhs Rupees and Zero Cents Only'],
    [10_000_000, 'indian', 'One Crore Rupees and Zero Cents Only'],
    [
      123_456_789,
      'indian',
      'Twelve Crores Thirty Four Lakhs Fifty Six Thousand Seven Hundred Eighty Nine Rupees and Zero Cents Only',
    ],
    [1_000_000_000, 'western', 'One Billion Rupees and Zero Cents Only'],
    [2_000_001_000, 'western', 'Two Billion One Thousand Rupees and Zero Cents Only'],
    // Any scale but "indian" words on the western scale.
    [100_000, 'INDIAN', 'One Hundred Thousand Rupees and Zero Cents Only'],
    [100_000, '', 'One Hundred Thousand Rupees and Zero Cents Only'],
  ])('%s on scale %s', (amount, scale, words) => {
    expect(amountToWords(amount, scale)).toBe(words);
  });

  it('words each scale up to its largest amount and refuses one rupee more', () => {
    const nines = 'Nine Hundred Ninety Nine';
    expect(amountToWords(999_999_999_999.99)).toBe(
      `${nines} Billion ${nines} Million ${nines} Thousand ${nines} Rupees and Ninety Nine Cents Only`,
    );
    expect(amountToWords(9_999_999_999.99, 'indian')).toBe(
      `${nines} Crores Ninety Nine Lakhs Ninety Nine Thousand ${nines} Rupees and Ninety Nine Cents Only`,
    );
    expect(amountToWords(1_000_000_000_000)).toBe('');
    expect(amountToWords(10_000_000_000, 'indian')).toBe('');
    // The western scale still words what the Indian one cannot.
    expect(amountToWords(10_000_000_000)).toBe('Ten Billion Rupees and Zero Cents Only');
  });

  it.each([null, undefined, NaN, -5, -0.01, Infinity])('gives no words for %s', (amount) => {
    expect(amountToWords(amount)).toBe('');
  });

  it('recovers the typed cents of every two-decimal amount', () => {
    for (let cents = 0; cents < 100; cents++) {
      const amount = Number(`12345.${String(cents).padStart(2, '0')}`);
      const words = amountToWords(amount);
      const expected = cents === 0 ? 'Zero' : groupToWords(cents);
      expect(words).toBe(`Twelve Thousand Three Hundred Forty Five Rupees and ${expected} Cents Only`);
    }
  });
});

describe('number words', () => {
  it.each<[number, string]>([
    [0, ''],
    [7, 'Seven'],
    [19, 'Nineteen'],
    [20, 'Twenty'],
    [99, 'Ninety Nine'],
    [100, 'One Hundred'],
    [105, 'One Hundred Five'],
    [999, 'Nine Hundred Ninety Nine'],
    [1000, ''],
    [2.5, ''],
  ])('groupToWords(%s)', (n, words) => {
    expect(groupToWords(n)).toBe(words);
  });

  it('keeps exactly one space between the words when groups are zero', () => {
    expect(westernScaleWords(0)).toBe('Zero');
    expect(indianScaleWords(0)).toBe('Zero');
    expect(westernScaleWords(5_000_000_007)).toBe('Five Billion Seven');
    expect(indianScaleWords(100_100_001)).toBe('Ten Crores One Lakh One');
    expect(indianScaleWords(21_00_000)).toBe('Twenty One Lakhs');
  });
});
