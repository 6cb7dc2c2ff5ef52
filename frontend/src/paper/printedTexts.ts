// What the paper gets of a cheque: its four printed texts as the page draws them, and whether each
// fits its place on the leaf in the print fonts. The previews show these texts, every refusal to
// print reads them and the printed page draws them, so the screen cannot promise what the paper
// would not hold.
import { STANDARD_TEMPLATE } from '../model/constants';
import { MESSAGES } from '../model/messages';
import type { ChequeData, ChequeTemplate, PrinterCalibration } from '../model/types';
import type { DateBoxes } from '../texts/dateDigits';
import { chequeFieldTexts } from '../texts/fieldTexts';
import { applyStarProtection } from '../texts/stars';
import { formatAmount } from '../texts/figures';
import { maxWordedRupees } from '../texts/words';
import { resolvePaperLayout, type PaperLayout } from './layout';
import { advanceWidthEm, kernedWidthEm, ptToMm } from './metrics';
import { isWinAnsi } from './winAnsi';
import { wrapText } from './wrap';
import { LEAF_ROOM } from './standardLayout';

/** The face of the payee, the words and the figures on paper. */
const TEXT_FONT = 'Helvetica';
/** How many of the characters the fonts cannot show a refusal names. */
const NAMED_CHARACTERS = 3;

export interface PrintedText {
  /** As printed; "" when the field is left blank. */
  text: string;
  /** The lines the page draws: the words wrapped to their width, the others on one line. */
  lines: string[];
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
  /** The first reason not to print the cheque at all, or undefined. */
  refusal?: string;
}

type Calibration = Partial<PrinterCalibration> | null | undefined;
type Cheque = Pick<ChequeData, 'date' | 'payee' | 'amountInWords' | 'amount'>;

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

/** The most code points of `chars` that still fit, the test being monotonic in the count. */
function longestFitting(chars: string[], fits: (text: string) => boolean): number {
  let lo = 0;
  let hi = chars.length;
  while (lo < hi) {
    const mid = Math.ceil((lo + hi) / 2);
    if (fits(chars.slice(0, mid).join(''))) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

function layoutOf(template: ChequeTemplate, calibration: Calibration): { layout: PaperLayout; error?: string } {
  try {
    return { layout: resolvePaperLayout(template, calibration) };
  } catch (error) {
    // A template the page cannot place still shows, measured at the standard places; it does not print.
    return { layout: resolvePaperLayout(STANDARD_TEMPLATE, calibration), error: (error as Error).message };
  }
}

export function printedCheque(cheque: Cheque, template: ChequeTemplate, calibration: Calibration): PrintedCheque {
  const { layout, error } = layoutOf(template, calibration);
  const texts = chequeFieldTexts(cheque, calibration);
  const s = layout.fontScale;
  const stars = layout.starProtection;

  const drawnWidth = (text: string, size: number) => advanceWidthEm(TEXT_FONT, text) * ptToMm(size * s);
  const roomOf = (x: number, room: number) => Math.min(room, layout.width - x);

  // Payee: one line, ending before "or Bearer".
  const payeeRoom = roomOf(layout.payee.x, LEAF_ROOM.payeeMm);
  const payeeFits = (text: string) => drawnWidth(text, layout.payee.size) <= payeeRoom;
  const payee = field(texts.payee, [texts.payee], payeeFits(texts.payee), 'payee', () => {
    const chars = Array.from(String(cheque.payee ?? '').trim());
    const n = chars.length - longestFitting(chars, (t) => payeeFits(applyStarProtection(t, stars)));
    return MESSAGES.payeeTooLong(n);
  });

  // Words: wrapped as the page wraps them, on the leaf's lines.
  const wordsSize = ptToMm(layout.words.size * s);
  const wrap = (text: string) =>
    text === '' ? [] : wrapText(text, layout.words.wrapWidth, (t) => kernedWidthEm(TEXT_FONT, t) * wordsSize);
  // The wrap keeps each line to its width as measured with kerning; the line drawn without it may
  // pass that width by a hair, which the leaf's line has room for, but never the leaf's edge.
  const wordsRoom = layout.width - layout.words.x;
  const wordsFit = (lines: string[]) =>
    lines.length <= LEAF_ROOM.wordsLines && lines.every((line) => drawnWidth(line, layout.words.size) <= wordsRoom);
  const wordLines = wrap(texts.amountInWords);
  const amountInWords = field(texts.amountInWords, wordLines, wordsFit(wordLines), 'amount in words', () => {
    const chars = Array.from(String(cheque.amountInWords ?? '').trim());
    const n = chars.length - longestFitting(chars, (t) => wordsFit(wrap(applyStarProtection(t, stars))));
    return MESSAGES.wordsTooLong(n, LEAF_ROOM.wordsLines);
  });
  if (amountInWords.text === '' && cheque.amount !== null && cheque.amount !== undefined) {
    amountInWords.refusal = noWordsRefusal(cheque.amount, calibration?.numberingScale);
  }

  // Figures: inside the amount box.
  const figuresRoom = roomOf(layout.figures.x, LEAF_ROOM.figuresBox.widthMm);
  const figuresWidth = drawnWidth(texts.amount, layout.figures.size);
  const amount = field(texts.amount, texts.amount === '' ? [] : [texts.amount], figuresWidth <= figuresRoom, 'amount in figures', () =>
    MESSAGES.figuresTooWide(mm(figuresWidth), mm(figuresRoom)),
  );

  const dateRefusal = unprintableRefusal('date', texts.dateBoxes.join(''));
  const refusal = [error, dateRefusal, payee.refusal, amountInWords.refusal, amount.refusal].find((r) => r !== undefined);
  return { dateBoxes: texts.dateBoxes, payee, amountInWords, amount, layout, refusal };
}

function unprintableRefusal(name: string, ...texts: string[]): string | undefined {
  const chars = unprintableCharacters(...texts);
  return chars.length > 0 ? MESSAGES.unprintable(name, nameCharacters(chars)) : undefined;
}

function field(text: string, lines: string[], fits: boolean, name: string, tooLong: () => string): PrintedText {
  const unprintable = unprintableRefusal(name, ...lines);
  return {
    text,
    lines,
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
