// Geometry of the on-screen cheque: every element of the leaf as a box in percentages of the leaf
// (x of its width, y of its height) or in leaf-width units (1 unit = 1 % of the drawn leaf width),
// so the drawing is the same at any size. Pure: no React, no DOM.
import type { ChequeData, ChequeTemplate, ChequeType, TemplateField } from '../model';
import { printedCheque, type PrintedText } from '../paper/printedTexts';
import { LEAF_ROOM } from '../paper/standardLayout';

/** The optional inputs of the preview; null counts as not given. */
export interface PreviewOptions {
  skipPreprintedYear?: boolean | null;
  dateStartX?: number | null;
  dateStartY?: number | null;
  dateBoxWidth?: number | null;
  amountX?: number | null;
  amountY?: number | null;
  crossingX?: number | null;
  crossingY?: number | null;
  fontSizeScale?: number | null;
  addStarProtection?: boolean | null;
  horizontalOffset?: number | null;
  verticalOffset?: number | null;
}

/**
 * A placed box. left/right/width/maxWidth are % of the leaf's width, top/bottom/height % of its
 * height; heightUnits is a height in leaf-width units (for rows that keep their shape).
 */
export interface LeafBox {
  left?: number;
  top?: number;
  right?: number;
  bottom?: number;
  width?: number;
  height?: number;
  maxWidth?: number;
  heightUnits?: number;
}

/** A position on the leaf in millimetres from its top-left corner. */
export interface MmPoint {
  x: number;
  y: number;
}

export interface LeafText {
  text: string;
  /** The lines the paper gets: the words as the page wraps them, the others one line. */
  lines: string[];
  /** Points the paper prints it at. */
  sizePt: number;
  /** Whether the paper has room for it, and a glyph for each of its characters. */
  fits: boolean;
  printable: boolean;
  /** The anchor in mm, shifts included. */
  at: MmPoint;
  box: LeafBox;
  /** Font size in leaf-width units, the font scale included, smaller where the paper's is. */
  fontUnits: number;
  lineHeight?: number;
  /** The words' line pitch in leaf-width units, kept when they print smaller, as the paper keeps its. */
  linePitchUnits?: number;
  fontFamily?: string;
  fontWeight: string;
  textAlign: string;
}

export type DateBoxLetter = 'D' | 'M' | 'Y';

export interface DateBoxLayout {
  at: MmPoint;
  box: LeafBox;
  letter: DateBoxLetter;
  /** What the box shows: a date digit in ink, or the leaf's own pre-printed year digit in grey. */
  glyph: { text: string; tone: 'ink' | 'preprinted' } | null;
  fontUnits: number;
}

/** The printed elements of a blank CTS leaf, drawn only when the template has no picture. */
export interface SimulatedLeaf {
  bankTitle: string;
  bankHeader: LeafBox;
  payLabel: LeafBox;
  payeeLine: LeafBox;
  rupeesLabel: LeafBox;
  /** The two words rows: the first 2.4 units high, the second 2.0 units, 10 px apart. */
  wordsLines: LeafBox;
  rsLabel: LeafBox;
  amountBox: LeafBox;
  signatory: LeafBox;
  codeLine: LeafBox;
}

export interface PreviewLayout {
  /** CSS aspect ratio of the leaf, "width / height". */
  aspectRatio: string;
  picture: { src: string; alt: string } | null;
  leaf: SimulatedLeaf | null;
  dateBoxes: DateBoxLayout[];
  crossing: { type: ChequeType; at: MmPoint; box: LeafBox } | null;
  payee: LeafText | null;
  words: LeafText | null;
  figures: LeafText | null;
}

// Leaf-width unit sizes of the variable texts; each is multiplied by the font scale.
export const DATE_DIGIT_UNITS = 2.8;
export const PAYEE_UNITS = 2.4;
export const WORDS_UNITS = 1.85;
export const FIGURES_UNITS = 2.85;

export const DATE_BOX_LETTERS: readonly DateBoxLetter[] = ['D', 'D', 'M', 'M', 'Y', 'Y', 'Y', 'Y'];
/** The digits a leaf prints in the first two year boxes, imitated on the simulated leaf. */
const PREPRINTED_YEAR: Record<number, string> = { 4: '2', 5: '0' };

export const CODE_LINE = '\u2446 001234 \u2448 7010 012 \u2446 0012345678 \u2448 24';

const DATE_BOX_HEIGHT_MM = 7.5;
const DATE_BOX_GAP_MM = 0.4;
const FIGURES_BOX_RAISE_MM = 2.5;
const FIGURES_BOX_HEIGHT_MM = 11;

const given = <T>(...values: (T | null | undefined)[]): T | undefined =>
  values.find((v): v is T => v !== undefined && v !== null);

function fieldFont(field: TemplateField | undefined): Pick<LeafText, 'fontFamily' | 'fontWeight' | 'textAlign'> {
  return {
    fontFamily: field?.fontFamily || undefined,
    fontWeight: field?.fontWeight || 'normal',
    textAlign: field?.alignment || 'left',
  };
}

export function previewLayout(data: ChequeData, template: ChequeTemplate, options: PreviewOptions = {}): PreviewLayout {
  const W = template.width;
  const H = template.height;
  const pctX = (mm: number) => (mm / W) * 100;
  const pctY = (mm: number) => (mm / H) * 100;
  const f = template.fields;

  // The texts, their sizes and the places the screen does not set itself are the paper's, and so
  // are the shifts and the font scale as the paper reads them.
  const printed = printedCheque(data, template, {
    addStarProtection: options.addStarProtection ?? true,
    skipPreprintedYear: options.skipPreprintedYear ?? true,
    fontSizeScale: options.fontSizeScale ?? 1,
    horizontalOffset: options.horizontalOffset ?? 0,
    verticalOffset: options.verticalOffset ?? 0,
  });
  const paper = printed.layout;
  const { shiftX, shiftY, fontScale: scale } = paper;
  const hasPicture = Boolean(template.bgImage);

  const dateX = given(options.dateStartX, paper.date.x)! + shiftX;
  const dateY = given(options.dateStartY, paper.date.y)! + shiftY;
  const pitch = given(options.dateBoxWidth, paper.date.pitch)!;
  const crossing = {
    x: given(options.crossingX, paper.crossing.x)! + shiftX,
    y: given(options.crossingY, paper.crossing.y)! + shiftY,
  };
  const figuresAt = {
    x: given(options.amountX, paper.figures.x)! + shiftX,
    y: given(options.amountY, paper.figures.y)! + shiftY,
  };
  const payeeAt = { x: paper.payee.x + shiftX, y: paper.payee.y + shiftY };
  const wordsAt = { x: paper.words.x + shiftX, y: paper.words.y + shiftY };
  const wordsWidth = paper.words.wrapWidth;
  // The simulated rows run a little past where the words must end, as they do at the standard width.
  const wordsLinesEnd = LEAF_ROOM.wordsEndMm + 2;

  const figuresBoxTop = figuresAt.y - FIGURES_BOX_RAISE_MM;
  // A pitch below the gap (a stored 0) would give boxes of negative width.
  const boxWidth = Math.max(0, pitch - DATE_BOX_GAP_MM);
  const dateBoxes = DATE_BOX_LETTERS.map((letter, i): DateBoxLayout => {
    const at = { x: dateX + i * pitch, y: dateY };
    const char = printed.dateBoxes[i] ?? '';
    let glyph: DateBoxLayout['glyph'] = null;
    if (char === ' ') {
      if (!hasPicture && PREPRINTED_YEAR[i]) glyph = { text: PREPRINTED_YEAR[i], tone: 'preprinted' };
    } else if (char !== '') {
      glyph = { text: char, tone: 'ink' };
    }
    return {
      at,
      box: { left: pctX(at.x), top: pctY(at.y), width: pctX(boxWidth), height: pctY(DATE_BOX_HEIGHT_MM) },
      letter,
      glyph,
      fontUnits: DATE_DIGIT_UNITS * scale,
    };
  });

  const paperText = ({ text, lines, sizePt, fits, printable }: PrintedText) => ({ text, lines, sizePt, fits, printable });

  const payee: LeafText | null = printed.payee.text
    ? {
        ...paperText(printed.payee),
        at: payeeAt,
        box: { left: pctX(payeeAt.x), top: pctY(payeeAt.y), heightUnits: 2.5 },
        fontUnits: PAYEE_UNITS * scale,
        lineHeight: 1.1,
        ...fieldFont(f.payee),
      }
    : null;
  const words: LeafText | null = printed.amountInWords.text
    ? {
        ...paperText(printed.amountInWords),
        at: wordsAt,
        box: { left: pctX(wordsAt.x), top: pctY(wordsAt.y), maxWidth: pctX(wordsWidth) },
        fontUnits: WORDS_UNITS * scale * (printed.amountInWords.sizePt / (paper.words.size * scale)),
        lineHeight: 1.35,
        linePitchUnits: WORDS_UNITS * scale * 1.35,
        ...fieldFont(f.amountInWords),
      }
    : null;
  const figures: LeafText | null = printed.amount.text
    ? {
        ...paperText(printed.amount),
        at: figuresAt,
        box: { left: pctX(figuresAt.x), top: pctY(figuresBoxTop), height: pctY(FIGURES_BOX_HEIGHT_MM) },
        fontUnits: FIGURES_UNITS * scale,
        ...fieldFont(f.amount),
      }
    : null;

  const leaf: SimulatedLeaf | null = hasPicture
    ? null
    : {
        bankTitle: (template.bankName || template.name || '').toUpperCase(),
        bankHeader: { left: 30, top: 4.5, maxWidth: 36 },
        payLabel: { left: 4.5, top: pctY(payeeAt.y), width: 5, heightUnits: 2.5 },
        payeeLine: { left: 10.5, top: pctY(payeeAt.y), width: 83.5, heightUnits: 2.5 },
        rupeesLabel: { left: 4.5, top: pctY(wordsAt.y), width: 7.5, heightUnits: 2.4 },
        // The rows stop before the "Rs." label however wide the words may be set.
        wordsLines: { left: 12.5, top: pctY(wordsAt.y), width: Math.min(81.5, pctX(wordsWidth) + 4, pctX(wordsLinesEnd) - 12.5) },
        rsLabel: { left: pctX(figuresAt.x - 11), top: pctY(figuresBoxTop), width: pctX(8), height: pctY(11) },
        amountBox: { left: pctX(figuresAt.x - 2.5), top: pctY(figuresBoxTop), width: pctX(45), height: pctY(11) },
        signatory: { right: 7, bottom: 18, width: 28 },
        codeLine: { left: 0, right: 0, bottom: 4.5 },
      };

  return {
    aspectRatio: `${W} / ${H}`,
    picture: hasPicture ? { src: template.bgImage, alt: template.bankName || template.name } : null,
    leaf,
    dateBoxes,
    crossing:
      data.chequeType === 'not_crossed'
        ? null
        : { type: data.chequeType, at: crossing, box: { left: pctX(crossing.x), top: pctY(crossing.y), width: 24, height: 35 } },
    payee,
    words,
    figures,
  };
}
