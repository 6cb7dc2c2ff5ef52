// Where each printed text lands and how large, resolved from a template and a calibration with the
// standard layout's fallbacks: one reading for the printed page, the test sheets' guides and the
// print dialog's preview.
import type { ChequeTemplate, FieldKey, PrinterCalibration, TemplateField } from '../model/types';
import { skipYearFlag, starFlag } from '../texts/fieldTexts';
import { finite, PdfInputError } from './inputs';
import { LEAF_ROOM, SETTING_RANGES, STANDARD_LAYOUT as STD } from './standardLayout';

type CalibrationLike = Partial<PrinterCalibration> | null | undefined;

// Fallback rules: `orAbsent` replaces only a missing key or null, so a 0
// stays 0; `orZero` also replaces 0 and anything that is not a number.
function orAbsent(value: unknown, fallback: number): unknown {
  return value === undefined || value === null ? fallback : value;
}

function orZero(value: unknown, fallback: number): unknown {
  return typeof value === 'number' && !Number.isNaN(value) && value !== 0 ? value : fallback;
}

function orNotNumber(value: unknown, fallback: number): unknown {
  return typeof value === 'number' && !Number.isNaN(value) ? value : fallback;
}

const checked = (value: unknown, what: string) => finite(value, `Cannot compose the page: ${what}`);

/** A stored value outside its range is read as the nearest value within it, never as it stands. */
const within = (value: number, range: { min: number; max: number }) => Math.min(range.max, Math.max(range.min, value));

export function placement(template: ChequeTemplate, key: FieldKey): Partial<TemplateField> {
  const field = template?.fields?.[key];
  if (!field || typeof field !== 'object') {
    throw new PdfInputError(`Cannot compose the page: the template has no ${key} placement.`);
  }
  return field;
}

/** The leaf's size and the calibration's shifts along the leaf's own axes. */
export interface LeafSize {
  width: number;
  height: number;
  shiftX: number;
  shiftY: number;
}

export function resolveLeafSize(template: ChequeTemplate, calibration: CalibrationLike): LeafSize {
  return {
    width: checked(orZero(template?.width, STD.width), "the template's width"),
    height: checked(orZero(template?.height, STD.height), "the template's height"),
    shiftX: within(checked(orNotNumber(calibration?.horizontalOffset, 0), 'the horizontal shift'), SETTING_RANGES.shiftMm),
    shiftY: within(checked(orNotNumber(calibration?.verticalOffset, 0), 'the vertical shift'), SETTING_RANGES.shiftMm),
  };
}

export interface TextPlacement {
  x: number;
  y: number;
  /** Points, before the font scale. */
  size: number;
}

/** The payee, the words and the figures: a position or size of 0 takes the standard one. */
export function resolveText(template: ChequeTemplate, key: 'payee' | 'amountInWords' | 'amount'): TextPlacement {
  const field = placement(template, key);
  const std = STD[key];
  const name = { payee: 'payee', amountInWords: 'amount in words', amount: 'amount' }[key];
  return {
    x: checked(orZero(field.x, std.x), `the ${name} position x`),
    y: checked(orZero(field.y, std.y), `the ${name} position y`),
    size: checked(orZero(field.fontSize, std.fontSize), `the ${name} font size`),
  };
}

/** The date boxes: a position or pitch of 0 stays 0. */
export function resolveDate(template: ChequeTemplate): TextPlacement & { pitch: number } {
  const date = placement(template, 'date');
  return {
    x: checked(orAbsent(date.x, STD.date.x), 'the date position x'),
    y: checked(orAbsent(date.y, STD.date.y), 'the date position y'),
    pitch: checked(orAbsent(template.dateBoxPitch, STD.dateBoxPitch), 'the date box pitch'),
    size: checked(orZero(date.fontSize, STD.date.fontSize), 'the date font size'),
  };
}

/** The crossing's top-left corner: a 0 stays 0; no crossing placement takes the standard one. */
export function resolveCrossing(template: ChequeTemplate): { x: number; y: number } {
  const crossing = template?.fields?.crossing;
  if (!crossing || typeof crossing !== 'object') return { x: STD.crossing.x, y: STD.crossing.y };
  return {
    x: checked(orAbsent(crossing.x, STD.crossing.x), 'the crossing position x'),
    y: checked(orAbsent(crossing.y, STD.crossing.y), 'the crossing position y'),
  };
}

export interface PaperLayout extends LeafSize {
  fontScale: number;
  starProtection: boolean;
  skipYear: boolean;
  crossing: { x: number; y: number };
  date: TextPlacement & { pitch: number };
  payee: TextPlacement;
  /** `wrapWidth`: the template's width, cut back where it would run past the leaf's words lines. */
  words: TextPlacement & { wrapWidth: number };
  figures: TextPlacement;
}

/** Every value the cheque page reads, with its fallback, checked before anything is drawn. */
export function resolvePaperLayout(template: ChequeTemplate, calibration: CalibrationLike): PaperLayout {
  const fontScale = checked(orZero(calibration?.fontSizeScale, 1), 'the font scale');
  if (fontScale < 0) throw new PdfInputError(`Cannot compose the page: the font scale must be above 0, not ${fontScale}.`);
  const leaf = resolveLeafSize(template, calibration);
  const words = resolveText(template, 'amountInWords');
  const maxWidth = checked(orZero(placement(template, 'amountInWords').maxWidth, STD.amountInWords.maxWidth), 'the amount in words width');
  const linesEnd = Math.min(LEAF_ROOM.wordsEndMm, leaf.width);
  if (words.x >= linesEnd) {
    throw new PdfInputError(
      `Cannot compose the page: the amount in words starts at ${words.x} mm, past the end of the leaf's words lines at ${linesEnd} mm.`,
    );
  }
  return {
    ...leaf,
    fontScale: within(fontScale, SETTING_RANGES.fontScale),
    starProtection: starFlag(calibration),
    skipYear: skipYearFlag(calibration),
    crossing: resolveCrossing(template),
    date: resolveDate(template),
    payee: resolveText(template, 'payee'),
    // A wider Max Width wraps at the lines' end, so no line runs into the "Rs." label or the amount box.
    words: { ...words, wrapWidth: Math.min(maxWidth, linesEnd - words.x) },
    figures: resolveText(template, 'amount'),
  };
}
