// What the paper gets of a cheque: its four printed texts as the page draws them, and whether each
// fits its place on the leaf in the print fonts. The previews show these texts, every refusal to
// print reads them and the printed page draws them, so the screen cannot promise what the paper
// would not hold.
import { STANDARD_TEMPLATE } from '../model/constants';
import { MESSAGES } from '../model/messages';
import type { ChequeData, ChequeTemplate, ChequeType, PrinterCalibration } from '../model/types';
import { leafPlacement, resolveFeedStyle, resolveTrayAlignment } from '../pdf/placement';
import type { DateBoxes } from '../texts/dateDigits';
import { chequeFieldTexts } from '../texts/fieldTexts';
import { formatAmount } from '../texts/figures';
import { maxWordedRupees } from '../texts/words';
import { resolvePaperLayout, type PaperLayout } from './layout';
import { advanceWidthEm, kernedWidthEm, ptToMm } from './metrics';
import { chequeMarks, fieldOffPage, type ChequeMarks, type MarkedCheque } from './marks';
import { LEAF_ROOM, SETTING_RANGES } from './standardLayout';
import { isWinAnsi } from './winAnsi';
import { wrapText } from './wrap';

/** The face of the payee, the words and the figures on paper. */
const TEXT_FONT = 'Helvetica';
/** How many of the characters the fonts cannot show a refusal names. */
const NAMED_CHARACTERS = 3;

export interface PrintedText {
  /** As printed; "" when the field is left blank. */
  text: string;
  /** The lines the page draws: the words wrapped to their width, the others on one line. */
  lines: string[];
  /** Points the text prints at, the font scale included: the words' may be below the template's. */
  sizePt: number;
  /** Within its room on the leaf (widest line, in mm, against the room). */
  fits: boolean;
  /** Every character has a glyph in the print fonts. */
  printable: boolean;
  /** Why this field keeps the cheque from printing, naming the field. */
  refusal?: string;
}

export interface PrintedCheque {
  dateBoxes: DateBoxes;
  payee: PrintedText;
  amountInWords: PrintedText;
  amount: PrintedText;
  /** Where and how large the texts print. */
  layout: PaperLayout;
  /** Every mark the page draws, for the feed and tray the calibration holds. */
  marks: ChequeMarks;
  /** The first reason not to print the cheque at all, or undefined. */
  refusal?: string;
}

type Calibration = Partial<PrinterCalibration> | null | undefined;
type Cheque = Pick<ChequeData, 'date' | 'payee' | 'amountInWords' | 'amount'> & { chequeType?: ChequeType };

const codeOf = (ch: string) => `U+${ch.codePointAt(0)!.toString(16).toUpperCase().padStart(4, '0')}`;

// Controls, joiners and other marks that show nothing are named by their code alone.
const INVISIBLE = /[\p{Cc}\p{Cf}\p{Z}]/u;

/** The first distinct characters of the texts that the print fonts cannot show, as a refusal names them. */
export function unprintableCharacters(...texts: string[]): string[] {
  const found: string[] = [];
  for (const text of texts) {
    for (const ch of text.normalize('NFC')) {
      if (isWinAnsi(ch) || found.includes(ch)) continue;
      found.push(ch);
    }
  }
  return found;
}

function nameCharacters(chars: string[]): string {
  return chars
    .slice(0, NAMED_CHARACTERS)
    .map((ch) => (INVISIBLE.test(ch) ? codeOf(ch) : `"${ch}" ${codeOf(ch)}`))
    .join(', ') + (chars.length > NAMED_CHARACTERS ? ', …' : '');
}

/**
 * How many characters must go, whichever are taken out, to win back `excess` of a one-line
 * text's width: the count of the narrowest ones whose widths reach it. Removing any other
 * characters of that count wins back at least as much.
 */
function charactersToRemove(chars: string[], excess: number, widthOf: (ch: string) => number): number {
  const widths = chars.map(widthOf).sort((a, b) => a - b);
  let won = 0;
  for (let n = 0; n < widths.length; n++) {
    won += widths[n];
    if (won >= excess - 1e-9) return n + 1;
  }
  return widths.length;
}

function layoutOf(template: ChequeTemplate, calibration: Calibration): { layout: PaperLayout; error?: string } {
  try {
    return { layout: resolvePaperLayout(template, calibration) };
  } catch (error) {
    // A cheque the page cannot place still shows, measured at the standard places; it does not print.
    const plain = { ...calibration, fontSizeScale: 1, horizontalOffset: 0, verticalOffset: 0 };
    return { layout: resolvePaperLayout(STANDARD_TEMPLATE, plain), error: (error as Error).message };
  }
}

/** The sizes the template settings let a user type that would print too small to read. */
function tooSmallRefusal(layout: PaperLayout): string | undefined {
  const sizes: [string, number][] = [
    ['payee', layout.payee.size],
    ['amount in words', layout.words.size],
    ['amount in figures', layout.figures.size],
  ];
  const small = sizes.find(([, size]) => size * layout.fontScale < SETTING_RANGES.smallestTextPt);
  return small && MESSAGES.textTooSmall(small[0], round(small[1] * layout.fontScale), SETTING_RANGES.smallestTextPt);
}

/** The sizes the words may print at, in points before the font scale: the template's, then smaller in tenths. */
function wordSizes(templateSize: number): number[] {
  const sizes = [templateSize];
  for (let tenths = Math.ceil(templateSize * 10) - 1; tenths >= LEAF_ROOM.wordsSmallestPt * 10; tenths--) sizes.push(tenths / 10);
  return sizes;
}

export function printedCheque(cheque: Cheque, template: ChequeTemplate, calibration: Calibration): PrintedCheque {
  const { layout, error } = layoutOf(template, calibration);
  const texts = chequeFieldTexts(cheque, calibration);
  const s = layout.fontScale;

  const drawnWidth = (text: string, size: number) => advanceWidthEm(TEXT_FONT, text) * ptToMm(size * s);
  const roomOf = (x: number, room: number) => Math.min(room, layout.width - x);

  // Payee: one line, ending before "or Bearer".
  const payeeRoom = roomOf(layout.payee.x, LEAF_ROOM.payeeMm);
  const payeeWidth = drawnWidth(texts.payee, layout.payee.size);
  const payee = field(texts.payee, [texts.payee], layout.payee.size * s, payeeWidth <= payeeRoom, 'payee', () => {
    const chars = Array.from(String(cheque.payee ?? '').trim());
    return MESSAGES.payeeTooLong(charactersToRemove(chars, payeeWidth - payeeRoom, (ch) => drawnWidth(ch, layout.payee.size)));
  });

  // Words: wrapped as the page wraps them, on the leaf's lines, at the largest size that keeps them there.
  const wrap = (text: string, size: number) =>
    text === '' ? [] : wrapText(text, layout.words.wrapWidth, (t) => kernedWidthEm(TEXT_FONT, t) * ptToMm(size * s));
  // The wrap keeps each line to its width as measured with kerning; the line drawn without it may
  // pass that width by a hair, which the leaf's line has room for, but never the line's end.
  const wordsRoom = Math.min(LEAF_ROOM.wordsEndMm, layout.width) - layout.words.x;
  const wordsFit = (lines: string[], size: number) =>
    lines.length <= LEAF_ROOM.wordsLines && lines.every((line) => drawnWidth(line, size) <= wordsRoom);
  // Words that fit at no size are refused; they are drawn, as every other refused text, at their own size.
  const sizes = wordSizes(layout.words.size);
  const wordsSize = sizes.find((size) => wordsFit(wrap(texts.amountInWords, size), size)) ?? layout.words.size;
  const wordLines = wrap(texts.amountInWords, wordsSize);
  const amountInWords = field(texts.amountInWords, wordLines, wordsSize * s, wordsFit(wordLines, wordsSize), 'amount in words', () => {
    const smallest = sizes[sizes.length - 1];
    return MESSAGES.wordsTooLong(round(smallest * s), wrap(texts.amountInWords, smallest).length, LEAF_ROOM.wordsLines);
  });
  if (amountInWords.text === '' && cheque.amount !== null && cheque.amount !== undefined) {
    amountInWords.refusal = noWordsRefusal(cheque.amount, calibration?.numberingScale);
  }

  // Figures: inside the amount box, clear of its right edge.
  const figuresRoom = roomOf(layout.figures.x, LEAF_ROOM.amountBoxRightMm - LEAF_ROOM.amountBoxMarginMm - layout.figures.x);
  const figuresWidth = drawnWidth(texts.amount, layout.figures.size);
  const amount = field(texts.amount, texts.amount === '' ? [] : [texts.amount], layout.figures.size * s, figuresWidth <= figuresRoom, 'amount in figures', () =>
    MESSAGES.figuresTooWide(mm(figuresWidth), mm(figuresRoom)),
  );

  const marked = {
    chequeType: cheque.chequeType,
    dateBoxes: texts.dateBoxes,
    payee: payee.text,
    wordsLines: amountInWords.lines,
    wordsSizePt: amountInWords.sizePt,
    figures: amount.text,
  };
  const marks = chequeMarks(marked, layout);
  const dateRefusal = unprintableRefusal('date', texts.dateBoxes.join(''));
  const refusal = [error, tooSmallRefusal(layout), dateRefusal, payee.refusal, amountInWords.refusal, amount.refusal]
    .find((r) => r !== undefined) ?? offPageRefusal(marked, marks, layout, calibration);
  return { dateBoxes: texts.dateBoxes, payee, amountInWords, amount, layout, marks, refusal };
}

/** A mark past the A4 page's edge is lost: the shift that puts it there is named, or else its place. */
function offPageRefusal(cheque: MarkedCheque, marks: ChequeMarks, layout: PaperLayout, calibration: Calibration): string | undefined {
  const placement = leafPlacement(
    resolveFeedStyle(undefined, calibration),
    resolveTrayAlignment(undefined, calibration),
    layout.width,
    layout.height,
  );
  const off = fieldOffPage(marks, placement);
  if (off === undefined) return undefined;
  const offWith = (shiftX: number, shiftY: number) => fieldOffPage(chequeMarks(cheque, { ...layout, shiftX, shiftY }), placement) !== undefined;
  if (offWith(0, 0)) return MESSAGES.offPage(off);
  const shifts = [
    !offWith(0, layout.shiftY) ? `Horizontal Print Shift (${signedMm(layout.shiftX)})` : undefined,
    !offWith(layout.shiftX, 0) ? `Vertical Print Shift (${signedMm(layout.shiftY)})` : undefined,
  ].filter((name) => name !== undefined);
  const named = shifts.length > 0
    ? shifts.join(' or the ')
    : `Horizontal Print Shift (${signedMm(layout.shiftX)}) and the Vertical Print Shift (${signedMm(layout.shiftY)})`;
  return MESSAGES.offPageByShift(off, named);
}

const signedMm = (value: number) => `${value >= 0 ? '+' : ''}${value} mm`;
const round = (value: number) => Math.round(value * 10) / 10;

function unprintableRefusal(name: string, ...texts: string[]): string | undefined {
  const chars = unprintableCharacters(...texts);
  return chars.length > 0 ? MESSAGES.unprintable(name, nameCharacters(chars)) : undefined;
}

function field(text: string, lines: string[], sizePt: number, fits: boolean, name: string, tooLong: () => string): PrintedText {
  const unprintable = unprintableRefusal(name, ...lines);
  return {
    text,
    lines,
    sizePt,
    fits,
    printable: unprintable === undefined,
    refusal: unprintable ?? (fits ? undefined : tooLong()),
  };
}

/** Figures without words are never printed. */
function noWordsRefusal(amount: number, scale: string | undefined): string {
  const largest = maxWordedRupees(scale);
  if (Math.floor(amount) > largest) {
    return MESSAGES.wordsOutOfRange(scale === 'indian' ? 'Indian' : 'western', formatAmount(largest + 0.99));
  }
  return MESSAGES.noWords;
}

const mm = (value: number) => Math.round(value * 10) / 10;

/** Why a cheque must not be printed, or undefined; a cheque without payee or amount is left to `isComplete`. */
export function printRefusal(cheque: Cheque, template: ChequeTemplate, calibration: Calibration): string | undefined {
  return printedCheque(cheque, template, calibration).refusal;
}
