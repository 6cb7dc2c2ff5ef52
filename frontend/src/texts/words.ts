// English words of a rupee amount, on the western (thousand, million,
// billion) or the Indian (thousand, lakh, crore) scale. Title Case, no
// hyphens, no commas, no "and" inside a number.

export interface CurrencyWords {
  currencyWord: string;
  fractionWord: string;
}

export const CURRENCY_WORDS: Readonly<CurrencyWords> = Object.freeze({
  currencyWord: 'Rupees',
  fractionWord: 'Cents',
});

export const UNIT_WORDS: readonly string[] = Object.freeze([
  '', 'One', 'Two', 'Three', 'Four', 'Five', 'Six', 'Seven', 'Eight', 'Nine', 'Ten',
  'Eleven', 'Twelve', 'Thirteen', 'Fourteen', 'Fifteen', 'Sixteen', 'Seventeen', 'Eighteen', 'Nineteen',
]);

export const TENS_WORDS: readonly string[] = Object.freeze([
  '', '', 'Twenty', 'Thirty', 'Forty', 'Fifty', 'Sixty', 'Seventy', 'Eighty', 'Ninety',
]);

/**
 * The largest rupee part each scale can word: its highest group (billions,
 * crores) holds at most three digits and there is no scale word above it.
 */
export const MAX_WORDED_RUPEES = Object.freeze({ western: 999_999_999_999, indian: 9_999_999_999 });

export function maxWordedRupees(scale?: string): number {
  return scale === 'indian' ? MAX_WORDED_RUPEES.indian : MAX_WORDED_RUPEES.western;
}

function isWhole(n: number): boolean {
  return Number.isInteger(n) && n >= 0;
}

/** Words of 0-999; "" for 0 and for anything outside that range. */
export function groupToWords(n: number): string {
  if (!isWhole(n) || n > 999) return '';
  if (n < 20) return UNIT_WORDS[n];
  if (n < 100) {
    const units = n % 10;
    return units === 0 ? TENS_WORDS[Math.floor(n / 10)] : `${TENS_WORDS[Math.floor(n / 10)]} ${UNIT_WORDS[units]}`;
  }
  const rest = n % 100;
  const hundreds = `${UNIT_WORDS[Math.floor(n / 100)]} Hundred`;
  return rest === 0 ? hundreds : `${hundreds} ${groupToWords(rest)}`;
}

function joinGroups(groups: Array<[number, string]>, units: number): string {
  let text = '';
  for (const [count, word] of groups) {
    if (count > 0) text += `${groupToWords(count)} ${word} `;
  }
  if (units > 0) text += groupToWords(units);
  return text.trim();
}

/** "Zero" for 0; "" past the scale's largest number, so no group is ever left unworded. */
export function westernScaleWords(n: number): string {
  if (!isWhole(n) || n > MAX_WORDED_RUPEES.western) return '';
  if (n === 0) return 'Zero';
  return joinGroups(
    [
      [Math.floor(n / 1e9), 'Billion'],
      [Math.floor((n % 1e9) / 1e6), 'Million'],
      [Math.floor((n % 1e6) / 1000), 'Thousand'],
    ],
    n % 1000,
  );
}

export function indianScaleWords(n: number): string {
  if (!isWhole(n) || n > MAX_WORDED_RUPEES.indian) return '';
  if (n === 0) return 'Zero';
  const crores = Math.floor(n / 1e7);
  const lakhs = Math.floor((n % 1e7) / 1e5);
  return joinGroups(
    [
      [crores, crores === 1 ? 'Crore' : 'Crores'],
      [lakhs, lakhs === 1 ? 'Lakh' : 'Lakhs'],
      [Math.floor((n % 1e5) / 1000), 'Thousand'],
    ],
    n % 1000,
  );
}

/**
 * "{rupees} Rupees and {cents} Cents Only". "" for no amount, NaN, a negative
 * amount, and an amount whose rupees the scale cannot word.
 */
export function amountToWords(amount: number | null | undefined, scale: string = 'western'): string {
  if (amount === null || amount === undefined || Number.isNaN(amount) || amount < 0) return '';
  const rupees = Math.floor(amount);
  if (rupees > maxWordedRupees(scale)) return '';
  // Rounding the scaled fraction recovers the typed cents (0.29 gives 29, not 28).
  const cents = Math.round((amount - rupees) * 100);
  const rupeeWords = rupees > 0 ? (scale === 'indian' ? indianScaleWords(rupees) : westernScaleWords(rupees)) : 'Zero';
  const centWords = cents > 0 ? groupToWords(cents) : 'Zero';
  const { currencyWord, fractionWord } = CURRENCY_WORDS;
  return `${rupeeWords} ${currencyWord} and ${centWords} ${fractionWord} Only`;
}
