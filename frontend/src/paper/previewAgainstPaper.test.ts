// @vitest-environment node
// What the preview shows of each printed text against what the PDF holds, read back by PDF.js with
// its own glyph widths: the same text, line by line, and the same verdict on whether it keeps to
// its place on the leaf.
import { describe, expect, test } from 'vitest';
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE } from '../model/constants';
import type { ChequeData, PrinterCalibration } from '../model/types';
import { buildChequeJob } from '../pdf/cheque';
import { readPdf, type PageText } from '../pdf/testing/readPdf';
import { previewLayout, WORDS_UNITS } from '../preview/layout';
import { printDialogPreviewOptions } from '../preview/previewProps';
import { amountToWords } from '../texts/words';
import { printedCheque } from './printedTexts';
import { LEAF_ROOM, STANDARD_LAYOUT as STD } from './standardLayout';

const BASE: ChequeData = {
  bankId: STANDARD_TEMPLATE.id,
  chequeType: 'account_payee',
  date: '2026-06-15',
  payee: 'Sri Lanka Telecom',
  amount: 2500,
  amountInWords: amountToWords(2500),
};

const NAME = 'The Board of Trustees of the Sri Lanka Ceylon Electricity Board Employees Provident Fund, Colombo 07';

/** The payee cut to the longest start that still fits, and one character more. */
function payeesAtTheLimit(calibration: Partial<PrinterCalibration>): [string, string] {
  const chars = Array.from(NAME);
  let n = chars.length;
  while (n > 0 && !printedCheque({ ...BASE, payee: chars.slice(0, n).join('') }, STANDARD_TEMPLATE, calibration).payee.fits) n--;
  return [chars.slice(0, n).join(''), chars.slice(0, n + 1).join('')];
}

interface Seen {
  payee: { lines: string[]; fits: boolean };
  words: { lines: string[]; fits: boolean; sizePt?: number };
  figures: { lines: string[]; fits: boolean };
}

const sizeOf = (pt: number) => Math.round(pt * 1000) / 1000;

function shownByPreview(data: ChequeData, calibration: PrinterCalibration): Seen {
  const layout = previewLayout(data, STANDARD_TEMPLATE, printDialogPreviewOptions(calibration));
  const seen = (t: typeof layout.payee) => ({ lines: t ? t.lines : [], fits: t ? t.fits : true });
  // The screen draws the words in its own units: as many of them, to the paper's points, as the
  // template's size has at that scale.
  const words = layout.words && { ...seen(layout.words), sizePt: sizeOf((layout.words.fontUnits / WORDS_UNITS) * STD.amountInWords.fontSize) };
  return { payee: seen(layout.payee), words: words ?? seen(null), figures: seen(layout.figures) };
}

// Upright against the left guide, the page's millimetres are the leaf's.
async function heldByPaper(data: ChequeData, calibration: PrinterCalibration): Promise<Seen> {
  const job = await buildChequeJob(data, STANDARD_TEMPLATE, calibration, 'horizontal', 'left');
  const texts = (await readPdf(job.bytes)).texts.filter((t) => t.font === 'Helvetica');
  const scale = calibration.fontSizeScale;
  const of = (size: number) => texts.filter((t) => Math.abs(t.sizePt - size * scale) < 1e-6);
  const within = (items: PageText[], endMm: number) => items.every((t) => t.x + t.advanceMm <= Math.min(endMm, STD.width) + 1e-9);
  const payee = of(STD.payee.fontSize);
  // The words print at the template's size or smaller, never as large as the payee or the figures.
  const words = texts.filter((t) => t.sizePt <= STD.amountInWords.fontSize * scale + 1e-6);
  const figures = of(STD.amount.fontSize);
  return {
    payee: { lines: payee.map((t) => t.str), fits: within(payee, STD.payee.x + LEAF_ROOM.payeeMm) },
    words: {
      lines: words.map((t) => t.str),
      fits: words.length <= LEAF_ROOM.wordsLines && within(words, LEAF_ROOM.wordsEndMm),
      ...(words.length > 0 ? { sizePt: sizeOf(words[0].sizePt) } : {}),
    },
    figures: { lines: figures.map((t) => t.str), fits: within(figures, LEAF_ROOM.amountBoxRightMm - LEAF_ROOM.amountBoxMarginMm) },
  };
}

const starred = payeesAtTheLimit(DEFAULT_CALIBRATION);
const bare = payeesAtTheLimit({ ...DEFAULT_CALIBRATION, addStarProtection: false });
const scaled = payeesAtTheLimit({ ...DEFAULT_CALIBRATION, fontSizeScale: 1.2 });

describe('the preview shows what the paper holds, and the same verdict on its room', () => {
  test.each<[string, Partial<ChequeData>, Partial<PrinterCalibration>, boolean]>([
    ['the longest payee that fits', { payee: starred[0] }, {}, true],
    ['one character more', { payee: starred[1] }, {}, false],
    ['the longest payee without stars', { payee: bare[0] }, { addStarProtection: false }, true],
    ['one character more without stars', { payee: bare[1] }, { addStarProtection: false }, false],
    ['the longest payee at font scale 1.2', { payee: scaled[0] }, { fontSizeScale: 1.2 }, true],
    ['one character more at font scale 1.2', { payee: scaled[1] }, { fontSizeScale: 1.2 }, false],
    ['the largest figures that fit', { amount: 999_999_999.99, amountInWords: 'Nine Hundred Million Rupees Only' }, {}, true],
    ['the smallest that do not', { amount: 1_000_000_000, amountInWords: 'One Billion Rupees Only' }, {}, false],
    ['the same figures without stars', { amount: 1_000_000_000, amountInWords: 'One Billion Rupees Only' }, { addStarProtection: false }, true],
    ['words on two full lines', { amount: 7777.77, amountInWords: amountToWords(7777.77) }, {}, true],
    ['words that need a third line at their own size, printed smaller', { amount: 1_234_567.89, amountInWords: amountToWords(1_234_567.89) }, {}, true],
    ['the same on the Indian scale at font scale 1.2', { amount: 99_999_999.99, amountInWords: amountToWords(99_999_999.99, 'indian') }, { fontSizeScale: 1.2, numberingScale: 'indian' }, false],
    ['the longest western words of eight digits', { amount: 77_777_777.77, amountInWords: amountToWords(77_777_777.77) }, {}, true],
    ['words too long for two lines even at 7 pt', { amountInWords: `${amountToWords(777_777_777.77)} ${amountToWords(777_777_777.77)}` }, {}, false],
    ['words typed on two lines', { amountInWords: 'Two Thousand\nFive Hundred Rupees Only' }, {}, true],
    // Wrapped with kerning to two lines, one of which is a little wider than 90 mm drawn without.
    ['Indian words on two full lines', { amount: 1_234_567.89, amountInWords: amountToWords(1_234_567.89, 'indian') }, {}, true],
    ['a zero amount', { amount: 0, amountInWords: amountToWords(0) }, {}, true],
  ])('%s', async (_case, edit, calibrationEdit, allFit) => {
    const data = { ...BASE, ...edit };
    const calibration = { ...DEFAULT_CALIBRATION, ...calibrationEdit };
    const shown = shownByPreview(data, calibration);
    expect(shown).toEqual(await heldByPaper(data, calibration));
    expect(shown.payee.fits && shown.words.fits && shown.figures.fits).toBe(allFit);
  });
});

// An emptied position entry stores 0, which the paper reads as the standard place; a template may
// also lack a crossing placement. The print dialog's preview puts each text where the paper does.
describe("the print dialog's preview places each text where the paper prints it", () => {
  const mmOfPt = (pt: number) => (pt * 25.4) / 72;
  test.each<[string, (t: typeof STANDARD_TEMPLATE) => void]>([
    ['the standard template', () => {}],
    ['payee, words and figures positions of 0', (t) => {
      for (const key of ['payee', 'amountInWords', 'amount'] as const) Object.assign(t.fields[key], { x: 0, y: 0 });
    }],
    ['no crossing placement', (t) => delete (t.fields as Partial<typeof t.fields>).crossing],
    ['moved fields', (t) => (Object.assign(t.fields.payee, { x: 22, y: 19 }), Object.assign(t.fields.amount, { x: 120, y: 40 }))],
  ])('%s', async (_case, edit) => {
    const template = structuredClone(STANDARD_TEMPLATE) as typeof STANDARD_TEMPLATE;
    edit(template);
    const calibration = { ...DEFAULT_CALIBRATION, horizontalOffset: 1.5, verticalOffset: -1 };
    const shown = previewLayout(BASE, template, printDialogPreviewOptions(calibration));
    const page = await readPdf((await buildChequeJob(BASE, template, calibration, 'horizontal', 'left')).bytes);
    // A left-aligned text starts at its anchor; its baseline lies 0.85 of its size below it.
    const anchor = (size: number) => {
      const t = page.texts.find((p) => p.font === 'Helvetica' && Math.abs(p.sizePt - size) < 1e-6)!;
      return { x: t.x, y: t.y - 0.85 * mmOfPt(size) };
    };
    const close = (a: { x: number; y: number }) => ({ x: +a.x.toFixed(3), y: +a.y.toFixed(3) });
    expect(close(shown.payee!.at)).toEqual(close(anchor(STD.payee.fontSize)));
    expect(close(shown.words!.at)).toEqual(close(anchor(STD.amountInWords.fontSize)));
    expect(close(shown.figures!.at)).toEqual(close(anchor(STD.amount.fontSize)));
    // The crossing's first line starts 17 mm below the mark's corner.
    const line = page.lines[0];
    expect(close(shown.crossing!.at)).toEqual(close({ x: line.x1, y: line.y1 - 17 }));
  });
});
