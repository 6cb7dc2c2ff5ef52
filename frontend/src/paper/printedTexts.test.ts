import { describe, expect, test } from 'vitest';
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE } from '../model/constants';
import type { ChequeData, PrinterCalibration } from '../model/types';
import { amountToWords } from '../texts/words';
import { advanceWidthEm } from './metrics';
import { printedCheque, printRefusal } from './printedTexts';

type Cheque = Pick<ChequeData, 'date' | 'payee' | 'amount' | 'amountInWords'>;

const cheque = (edit: Partial<Cheque> = {}): Cheque => ({
  date: '2026-06-15',
  payee: 'Sri Lanka Telecom',
  amount: 2500,
  amountInWords: amountToWords(2500),
  ...edit,
});

const printed = (edit: Partial<Cheque> = {}, calibration: Partial<PrinterCalibration> = {}) =>
  printedCheque(cheque(edit), STANDARD_TEMPLATE, { ...DEFAULT_CALIBRATION, ...calibration });

const width = (ch: string) => advanceWidthEm('Helvetica', ch);

const SINHALA = 'ශ්‍රී ලංකා ටෙලිකොම් පීඑල්සී';
const TAMIL = 'இலங்கை தொலைத்தொடர்பு நிறுவனம்';
const LONG_PAYEE =
  'The Board of Trustees of the Sri Lanka Ceylon Electricity Board Employees Provident Fund, Colombo 07, Account No 1234567890';

describe('characters the print fonts cannot show', () => {
  test.each([
    ['a Sinhala payee', { payee: SINHALA }, 'payee', '"ශ" U+0DC1, "්" U+0DCA, U+200D, …'],
    ['a Tamil payee', { payee: TAMIL }, 'payee', '"இ" U+0B87, "ல" U+0BB2, "ங" U+0B99, …'],
    ['one Devanagari letter in a Latin payee', { payee: 'Ravi क Traders' }, 'payee', '"क" U+0915'],
    ['Sinhala in hand-typed words', { amountInWords: 'රුපියල් 2500' }, 'amount in words', '"ර" U+0DBB, "ු" U+0DD4, "ප" U+0DB4, …'],
    ['a line feed inside the payee', { payee: 'Alpha\nTraders' }, 'payee', 'U+000A'],
  ])('%s: refused, naming the field and the first such characters', (_case, edit, field, named) => {
    const result = printed(edit);
    expect(result.refusal).toBe(`Cannot print: the ${field} has characters the cheque's print fonts cannot show: ${named}.`);
    const text = field === 'payee' ? result.payee : result.amountInWords;
    expect(text.printable).toBe(false);
  });

  test.each([
    ['accented Latin letters and a typographic apostrophe', 'Société Générale – Müller’s Café'],
    ['a letter typed with a separate accent', 'Jose\u0301 Fernando'],
    ['a tab, which prints as a space', 'Alpha\tTraders'],
    ['the euro sign and guillemets', '«Euro» € Holdings'],
  ])('%s: printed', (_case, payee) => {
    const result = printed({ payee });
    expect(result.payee.printable).toBe(true);
    expect(result.refusal).toBeUndefined();
  });

  test('words typed on two lines print as two lines, the line break itself is no character of theirs', () => {
    const result = printed({ amountInWords: 'Two Thousand Five Hundred\nRupees Only' });
    expect(result.amountInWords.lines).toEqual(['** Two Thousand Five Hundred', 'Rupees Only **']);
    expect(result.refusal).toBeUndefined();
  });
});

describe('texts and their room on the leaf', () => {
  // The count a refusal gives is what must go whichever characters go: taking that many out of the
  // end, or the narrowest ones, fits; one fewer of the narrowest does not.
  test.each([
    ['the 120-character payee', LONG_PAYEE, {}],
    ['a payee without stars', LONG_PAYEE, { addStarProtection: false }],
    ['a payee at font scale 1.2', 'Ceylon Electricity Board Employees Provident Fund Colombo', { fontSizeScale: 1.2 }],
  ])('%s: refused with the number of characters too many', (_case, payee, calibration) => {
    const result = printed({ payee }, calibration);
    const match = /^Cannot print: the payee is (\d+) characters? too long for its line before "or Bearer"\.$/.exec(result.refusal ?? '');
    expect(match, result.refusal).not.toBeNull();
    expect(result.payee.fits).toBe(false);
    const n = Number(match![1]);
    const chars = Array.from(payee);
    // The narrowest characters first: spaces, then i, l, commas and the like.
    const narrowestFirst = chars.map((_, i) => i).sort((a, b) => width(chars[a]) - width(chars[b]) || a - b);
    const without = (drop: number[]) => chars.filter((_, i) => !drop.includes(i)).join('');
    expect(printed({ payee: chars.slice(0, chars.length - n).join('') }, calibration).payee.fits).toBe(true);
    expect(printed({ payee: without(narrowestFirst.slice(0, n)) }, calibration).payee.fits).toBe(true);
    expect(printed({ payee: without(narrowestFirst.slice(0, n - 1)) }, calibration).payee.fits).toBe(false);
  });

  // At the template's size when they fit there; else at the largest smaller size that keeps them on
  // the leaf's two lines, in tenths of a point down to 7 pt; else refused, saying so.
  test.each<[string, string, Partial<PrinterCalibration>, 'own size' | 'smaller' | 'refused']>([
    ['two lines of words', amountToWords(2500), {}, 'own size'],
    ['the longest words of a four-digit amount', amountToWords(7777.77), {}, 'own size'],
    ['words that need a third line at 11 pt', amountToWords(1_234_567.89), {}, 'smaller'],
    ['the same without stars', amountToWords(1_234_567.89), { addStarProtection: false }, 'smaller'],
    ['words that fit at scale 1 but not at 1.3', amountToWords(7777.77), { fontSizeScale: 1.3 }, 'smaller'],
    ['Indian words whose second line, drawn unkerned, passes 90 mm by a hair', amountToWords(1_234_567.89, 'indian'), { numberingScale: 'indian' }, 'own size'],
    ['words too long even at 7 pt', `${amountToWords(777_777_777.77)} ${amountToWords(777_777_777.77)}`, {}, 'refused'],
  ])('%s', (_case, amountInWords, calibration, expected) => {
    const result = printed({ amount: 1, amountInWords }, calibration);
    const s = calibration.fontSizeScale ?? 1;
    const { sizePt, lines, fits } = result.amountInWords;
    expect(fits).toBe(expected !== 'refused');
    if (expected === 'refused') {
      expect(result.refusal).toMatch(/^Cannot print: the amount in words needs \d+ lines even at 7 pt, and the leaf has 2\. Shorten them by hand in the words box\.$/);
      return;
    }
    expect(result.refusal).toBeUndefined();
    expect(lines.length).toBeLessThanOrEqual(2);
    if (expected === 'own size') expect(sizePt).toBeCloseTo(11 * s, 9);
    else {
      expect(sizePt).toBeLessThan(11 * s);
      expect(sizePt).toBeGreaterThanOrEqual(7 * s - 1e-9);
      // A tenth of a point larger no longer fits.
      const larger = structuredClone(STANDARD_TEMPLATE);
      larger.fields.amountInWords.fontSize = Math.round((sizePt / s) * 10 + 1) / 10;
      const tried = printedCheque(cheque({ amount: 1, amountInWords }), larger, { ...DEFAULT_CALIBRATION, ...calibration });
      expect(tried.amountInWords.sizePt).toBeLessThan(larger.fields.amountInWords.fontSize * s);
    }
  });

  test.each<[string, number, Partial<PrinterCalibration>, string | undefined]>([
    ['eight digits of rupees', 99_999_999.99, {}, undefined],
    ['the largest nine digits', 999_999_999.99, {}, undefined],
    ['ten digits', 1_000_000_000, {}, 'Cannot print: the amount in figures is 47.1 mm wide; its box holds 46 mm.'],
    ['ten digits without stars', 1_000_000_000, { addStarProtection: false }, undefined],
    ['eight digits at font scale 1.2', 99_999_999.99, { fontSizeScale: 1.2 }, 'Cannot print: the amount in figures is 48.6 mm wide; its box holds 46 mm.'],
  ])('figures of %s', (_case, amount, calibration, refusal) => {
    const result = printed({ amount, amountInWords: 'Words' }, calibration);
    expect(result.amount.refusal).toBe(refusal);
    expect(result.amount.fits).toBe(refusal === undefined);
  });

  test('a field moved towards the box\'s right edge has only the room left to the edge', () => {
    const template = structuredClone(STANDARD_TEMPLATE);
    template.fields.amount.x = 150;
    const result = printedCheque(cheque({ amount: 12_345.5 }), template, DEFAULT_CALIBRATION);
    expect(result.amount.fits).toBe(false);
    expect(result.refusal).toMatch(/its box holds 21 mm\.$/);
  });

  test('a calibration the page cannot use is refused with its reason, and the cheque still shows', () => {
    const result = printedCheque(cheque(), STANDARD_TEMPLATE, { ...DEFAULT_CALIBRATION, fontSizeScale: -1 });
    expect(result.refusal).toBe('Cannot compose the page: the font scale must be above 0, not -1.');
    expect(result.payee.text).toBe('** Sri Lanka Telecom **');
  });

  test('a template the page cannot place is refused with the reason the page would fail', () => {
    const template = structuredClone(STANDARD_TEMPLATE);
    (template.fields.date as { x: unknown }).x = 'abc';
    expect(printRefusal(cheque(), template, DEFAULT_CALIBRATION)).toBe(
      'Cannot compose the page: the date position x must be a finite number, not "abc"',
    );
  });
});

describe('figures without words are never printed', () => {
  const TOO_LARGE_INDIAN = 'Cannot print: the amount is too large to write in words on the Indian scale (at most Rs. 9,999,999,999.99).';
  const TOO_LARGE_WESTERN =
    'Cannot print: the amount is too large to write in words on the western scale (at most Rs. 999,999,999,999.99).';
  const EMPTY = 'Cannot print: the amount in words is empty.';

  test.each<[string, number | null, string, Partial<PrinterCalibration>, string | undefined]>([
    ['words of the amount', 1500, 'One Thousand Five Hundred Rupees and Zero Cents Only', {}, undefined],
    ['no amount (left to the payee and amount rule)', null, '', {}, undefined],
    ['past the Indian scale, no words', 12_345_678_901, '', { numberingScale: 'indian' }, TOO_LARGE_INDIAN],
    ['the largest Indian amount with its words emptied', 9_999_999_999.99, '', { numberingScale: 'indian' }, EMPTY],
    ['past the western scale, no words', 1_000_000_000_000, '', { numberingScale: 'western' }, TOO_LARGE_WESTERN],
    ['blank words', 1500, '  \n ', {}, EMPTY],
    ['words of stars only, printed without stars', 1500, '***', { addStarProtection: false }, EMPTY],
    ['words of stars only, printed as they stand', 1500, '***', { addStarProtection: true }, undefined],
  ])('%s', (_case, amount, amountInWords, calibration, refusal) => {
    expect(printed({ amount, amountInWords }, { numberingScale: 'western', ...calibration }).amountInWords.refusal).toBe(refusal);
  });
});
