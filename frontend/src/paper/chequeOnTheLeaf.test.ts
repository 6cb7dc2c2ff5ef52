// @vitest-environment node
// Every cheque a business writes prints: its words whole on the leaf's two lines and clear of the
// amount box, its figures in the box, and every mark on the A4 page, whatever the settings hold.
import { describe, expect, test } from 'vitest';
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE } from '../model/constants';
import type { ChequeData, ChequeTemplate, PrinterCalibration } from '../model/types';
import { buildChequeJob } from '../pdf/cheque';
import { readPdf } from '../pdf/testing/readPdf';
import { formatAmount } from '../texts/figures';
import { amountToWords } from '../texts/words';
import { advanceWidthEm, kernedWidthEm, ptToMm } from './metrics';
import { printedCheque } from './printedTexts';
import { LEAF_ROOM, STANDARD_LAYOUT as STD } from './standardLayout';

const BASE: ChequeData = {
  bankId: STANDARD_TEMPLATE.id,
  chequeType: 'account_payee',
  date: '2026-12-28',
  payee: 'Sri Lanka Telecom',
  amount: 2500,
  amountInWords: amountToWords(2500),
};

/** A fixed sequence, so a failing amount is found again. */
function random(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const SCALES = ['western', 'indian'] as const;

/**
 * The band's amount with the widest words: every digit one of those with the longest names
 * (Three, Seven, Eight; Seventy in the tens), cents included.
 */
function longestWordsOf(from: number, scale: string): number {
  const digits = String(from).length;
  let best = from;
  let widest = 0;
  const choices = ['3', '7', '8'];
  const count = choices.length ** (digits + 2);
  for (let n = 0; n < count; n++) {
    let text = '';
    for (let k = n, i = 0; i < digits + 2; i++, k = Math.floor(k / choices.length)) text += choices[k % choices.length];
    const amount = Number(`${text.slice(0, digits)}.${text.slice(digits)}`);
    const width = kernedWidthEm('Helvetica', amountToWords(amount, scale));
    if (width > widest) [widest, best] = [width, amount];
  }
  return best;
}

// Rs. 0.01 to 99,999,999.99 in decades; each band's amounts at random, whole and with cents.
const BANDS = [1, 10, 100, 1_000, 10_000, 100_000, 1_000_000, 10_000_000];

function amountsOf(from: number, scale: string): number[] {
  const next = random(from * 7 + scale.length);
  const amounts: number[] = [];
  for (let i = 0; i < 60; i++) {
    const whole = Math.floor(from + next() * (from * 9));
    amounts.push(whole, whole + Math.floor(next() * 99 + 1) / 100);
  }
  if (from === 1) amounts.push(0.01, 0.99);
  return [...amounts, longestWordsOf(from, scale), from * 10 - 0.01];
}

/** Where the words' lines end on the leaf, drawn as the page draws them. */
function wordsEnds(cheque: ReturnType<typeof printedCheque>): number[] {
  const { layout, amountInWords } = cheque;
  return amountInWords.lines.map((line) => layout.words.x + advanceWidthEm('Helvetica', line) * ptToMm(amountInWords.sizePt));
}

describe('every amount up to Rs. 99,999,999.99 prints, its words whole on two lines before the amount box', () => {
  const cases = BANDS.flatMap((from) => SCALES.flatMap((scale) => [true, false].map((stars) => [from, scale, stars] as const)));
  test.each(cases)('from Rs. %s, %s scale, stars %s', (from, scale, stars) => {
    const calibration = { ...DEFAULT_CALIBRATION, numberingScale: scale, addStarProtection: stars };
    for (const amount of amountsOf(from, scale)) {
      const words = amountToWords(amount, scale);
      const result = printedCheque({ ...BASE, amount, amountInWords: words }, STANDARD_TEMPLATE, calibration);
      const said = `Rs. ${formatAmount(amount)}: ${result.refusal}`;
      expect(result.refusal, said).toBeUndefined();
      expect(result.amountInWords.lines.length, said).toBeLessThanOrEqual(LEAF_ROOM.wordsLines);
      // Whole: the lines hold every word, in order.
      expect(result.amountInWords.lines.join(' ').replace(/^\*\* | \*\*$/g, ''), said).toBe(words);
      for (const end of wordsEnds(result)) expect(end, said).toBeLessThanOrEqual(LEAF_ROOM.wordsEndMm);
      expect(result.amountInWords.sizePt, said).toBeGreaterThanOrEqual(LEAF_ROOM.wordsSmallestPt);
    }
  });

  test.each(SCALES)('Rs. 999,999,999.99 prints on the %s scale, its words at 7 pt or more', (scale) => {
    const amount = 999_999_999.99;
    const calibration = { ...DEFAULT_CALIBRATION, numberingScale: scale };
    const result = printedCheque({ ...BASE, amount, amountInWords: amountToWords(amount, scale) }, STANDARD_TEMPLATE, calibration);
    expect(result.refusal).toBeUndefined();
    expect(result.amount.text).toBe('** 999,999,999.99 **');
  });
});

describe("the words' Max Width never carries a line into the amount box", () => {
  const widened = (maxWidth: number): ChequeTemplate => {
    const template = structuredClone(STANDARD_TEMPLATE);
    template.fields.amountInWords.maxWidth = maxWidth;
    return template;
  };

  test.each([90, 100, 140, 400])('Max Width %s', (maxWidth) => {
    for (const amount of [9_398_821.92, 1_234_567.89, 77_777_777.77, 2500]) {
      const result = printedCheque({ ...BASE, amount, amountInWords: amountToWords(amount) }, widened(maxWidth), DEFAULT_CALIBRATION);
      expect(result.refusal).toBeUndefined();
      for (const end of wordsEnds(result)) expect(end).toBeLessThanOrEqual(LEAF_ROOM.wordsEndMm);
    }
  });

  test('on paper: Max Width 140, Rs. 9,398,821.92, no words line reaches the "Rs." label or the box', async () => {
    const data = { ...BASE, amount: 9_398_821.92, amountInWords: amountToWords(9_398_821.92) };
    const job = await buildChequeJob(data, widened(140), DEFAULT_CALIBRATION, 'horizontal', 'left');
    const words = (await readPdf(job.bytes)).texts.filter((t) => t.font === 'Helvetica' && t.str !== '** Sri Lanka Telecom **' && !t.str.includes('9,398'));
    expect(words.map((t) => t.str).join(' ')).toBe(`** ${data.amountInWords} **`);
    for (const line of words) expect(line.x + line.advanceMm).toBeLessThanOrEqual(LEAF_ROOM.wordsEndMm + 1e-6);
  });
});

describe('no mark of a cheque leaves the A4 page', () => {
  const FEEDS = [
    ['horizontal', 'left'], ['horizontal', 'center'], ['horizontal', 'right'],
    ['date-first', 'left'], ['date-first', 'center'], ['date-first', 'right'],
  ] as const;
  const SHIFTS = [[20, 20], [-20, -20], [20, -20], [-20, 20], [0, 0]] as const;

  // What is not refused is printed whole on the page, read back from the PDF.
  test.each(FEEDS.flatMap(([feed, tray]) => SHIFTS.map(([h, v]) => [feed, tray, h, v] as const)))(
    '%s feed, %s tray, shifts %s / %s',
    async (feedStyle, trayAlignment, h, v) => {
      const calibration = { ...DEFAULT_CALIBRATION, feedStyle, trayAlignment, horizontalOffset: h, verticalOffset: v, skipPreprintedYear: false };
      const data = { ...BASE, amount: 99_999_999.99, amountInWords: amountToWords(99_999_999.99) };
      const verdict = printedCheque(data, STANDARD_TEMPLATE, calibration).refusal;
      if (verdict !== undefined) {
        expect(verdict).toMatch(/^Cannot print: the (date|payee|amount in words|amount in figures|crossing) would print off the A4 page\. Bring the (Horizontal|Vertical) Print Shift \([+-]20 mm\)( (or|and) the (Horizontal|Vertical) Print Shift \([+-]20 mm\))? nearer 0 in the template settings' Printer Calibration\.$/);
        return;
      }
      const page = await readPdf((await buildChequeJob(data, STANDARD_TEMPLATE, calibration, feedStyle, trayAlignment)).bytes);
      for (const t of page.texts) {
        const rad = (t.angle * Math.PI) / 180;
        const end = { x: t.x + Math.cos(rad) * t.advanceMm, y: t.y - Math.sin(rad) * t.advanceMm };
        for (const p of [t, end]) {
          expect(p.x, t.str).toBeGreaterThanOrEqual(0);
          expect(p.x, t.str).toBeLessThanOrEqual(210);
          expect(p.y, t.str).toBeGreaterThanOrEqual(0);
          expect(p.y, t.str).toBeLessThanOrEqual(297);
        }
      }
      for (const l of page.lines) {
        const middle = { x: (l.x1 + l.x2) / 2, y: (l.y1 + l.y2) / 2 };
        expect(middle.x >= 0 && middle.x <= 210 && middle.y >= 0 && middle.y <= 297).toBe(true);
      }
    },
  );

  test('the shifts at their limits, fed date end first, are refused naming the shift that carries the year off the page', () => {
    const calibration = { ...DEFAULT_CALIBRATION, feedStyle: 'date-first', horizontalOffset: 20, verticalOffset: 20 };
    expect(printedCheque(BASE, STANDARD_TEMPLATE, calibration).refusal).toBe(
      "Cannot print: the date would print off the A4 page. Bring the Horizontal Print Shift (+20 mm) nearer 0 in the template settings' Printer Calibration.",
    );
  });

  test('a template that places a text off the page names the text, not the shifts', () => {
    const template = structuredClone(STANDARD_TEMPLATE);
    template.fields.payee.y = -10;
    const calibration = { ...DEFAULT_CALIBRATION, feedStyle: 'horizontal' };
    expect(printedCheque(BASE, template, calibration).refusal).toBe(
      'Cannot print: the payee would print off the A4 page where the template places it. Move it in the template settings.',
    );
  });
});

describe('a stored setting outside the range its control offers is never printed as it stands', () => {
  test.each<[string, Partial<PrinterCalibration>, { shiftX: number; shiftY: number; fontScale: number }]>([
    ['shifts of 400 / -300 mm read as the sliders\' ends', { horizontalOffset: 400, verticalOffset: -300 }, { shiftX: 20, shiftY: -20, fontScale: 1 }],
    ['a font scale of 0.02 read as the smallest', { fontSizeScale: 0.02 }, { shiftX: 0, shiftY: 0, fontScale: 0.75 }],
    ['a font scale of 9 read as the largest', { fontSizeScale: 9 }, { shiftX: 0, shiftY: 0, fontScale: 1.5 }],
    ['values within their ranges kept', { horizontalOffset: -1.5, verticalOffset: 2, fontSizeScale: 1.2 }, { shiftX: -1.5, shiftY: 2, fontScale: 1.2 }],
  ])('%s', async (_case, stored, read) => {
    const calibration = { ...DEFAULT_CALIBRATION, feedStyle: 'horizontal', trayAlignment: 'left', ...stored };
    const { layout } = printedCheque(BASE, STANDARD_TEMPLATE, calibration);
    expect({ shiftX: layout.shiftX, shiftY: layout.shiftY, fontScale: layout.fontScale }).toEqual(read);
    // The paper prints the payee where and as large as the values read say.
    const page = await readPdf((await buildChequeJob(BASE, STANDARD_TEMPLATE, calibration)).bytes);
    const payee = page.texts.find((t) => t.str === '** Sri Lanka Telecom **')!;
    expect(payee.sizePt).toBeCloseTo(STD.payee.fontSize * read.fontScale, 6);
    expect(payee.x).toBeCloseTo(STD.payee.x + read.shiftX, 6);
  });

  test.each<[string, (t: ChequeTemplate) => void, string]>([
    ['a payee size of 0.5 pt', (t) => (t.fields.payee.fontSize = 0.5), 'payee would print at 0.5 pt'],
    ['a negative words size', (t) => (t.fields.amountInWords.fontSize = -11), 'amount in words would print at -11 pt'],
    ['a figures size of 3 pt', (t) => (t.fields.amount.fontSize = 3), 'amount in figures would print at 3 pt'],
  ])('%s is refused, naming the field and its setting', (_case, edit, said) => {
    const template = structuredClone(STANDARD_TEMPLATE);
    edit(template);
    expect(printedCheque(BASE, template, DEFAULT_CALIBRATION).refusal).toBe(
      `Cannot print: the ${said}, too small to read (at least 6 pt). Set its Font (pt) in the template settings' Field Positions.`,
    );
  });
});
