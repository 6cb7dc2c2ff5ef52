import type { ChequeTemplate, PrinterCalibration, TemplateField } from '../model/types';
import { skipYearFlag, starFlag } from '../texts/fieldTexts';
import { describe, PdfInputError } from './page';
import { resolveFeedStyle, resolveTrayAlignment } from './placement';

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

/** Reading a value that would otherwise put a mark somewhere nobody meant it to stops the job. */
function finite(value: unknown, what: string): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) {
    throw new PdfInputError(`Cannot compose the page: ${what} must be a finite number, not ${describe(value)}.`);
  }
  return value;
}

export function placement(template: ChequeTemplate, key: keyof ChequeTemplate['fields']): Partial<TemplateField> {
  const field = template?.fields?.[key];
  if (!field || typeof field !== 'object') {
    throw new PdfInputError(`Cannot compose the page: the template has no ${key} placement.`);
  }
  return field;
}

export interface LeafFrame {
  feedStyle: string;
  trayAlignment: string;
  width: number;
  height: number;
  /** The calibration's shifts along the leaf's own axes. */
  shiftX: number;
  shiftY: number;
}

export function resolveLeafFrame(
  template: ChequeTemplate,
  calibration: Partial<PrinterCalibration> | null | undefined,
  feedStyle: unknown,
  trayAlignment: unknown,
): LeafFrame {
  return {
    feedStyle: resolveFeedStyle(feedStyle, calibration),
    trayAlignment: resolveTrayAlignment(trayAlignment, calibration),
    width: finite(orZero(template?.width, 180), "the template's width"),
    height: finite(orZero(template?.height, 90), "the template's height"),
    shiftX: finite(orNotNumber(calibration?.horizontalOffset, 0), 'the horizontal shift'),
    shiftY: finite(orNotNumber(calibration?.verticalOffset, 0), 'the vertical shift'),
  };
}

export interface TextPlacement {
  x: number;
  y: number;
  /** Points, before the font scale. */
  size: number;
}

export interface ChequeLayout extends LeafFrame {
  fontScale: number;
  starProtection: boolean;
  skipYear: boolean;
  crossing: { x: number; y: number };
  date: TextPlacement & { pitch: number };
  payee: TextPlacement;
  words: TextPlacement & { wrapWidth: number };
  figures: TextPlacement;
}

/** Every value the cheque page reads, with its fallback, checked before anything is drawn. */
export function resolveChequeLayout(
  template: ChequeTemplate,
  calibration: Partial<PrinterCalibration> | null | undefined,
  feedStyle?: unknown,
  trayAlignment?: unknown,
): ChequeLayout {
  const date = placement(template, 'date');
  const payee = placement(template, 'payee');
  const words = placement(template, 'amountInWords');
  const figures = placement(template, 'amount');
  const crossing = template?.fields?.crossing;

  const fontScale = finite(orZero(calibration?.fontSizeScale, 1), 'the font scale');
  if (fontScale < 0) throw new PdfInputError(`Cannot compose the page: the font scale must be above 0, not ${fontScale}.`);

  const text = (field: Partial<TemplateField>, name: string, x: number, y: number, size: number): TextPlacement => ({
    x: finite(orZero(field.x, x), `the ${name} position x`),
    y: finite(orZero(field.y, y), `the ${name} position y`),
    size: finite(orZero(field.fontSize, size), `the ${name} font size`),
  });

  return {
    ...resolveLeafFrame(template, calibration, feedStyle, trayAlignment),
    fontScale,
    starProtection: starFlag(calibration),
    skipYear: skipYearFlag(calibration),
    crossing:
      crossing && typeof crossing === 'object'
        ? {
            x: finite(orAbsent(crossing.x, 2), 'the crossing position x'),
            y: finite(orAbsent(crossing.y, -5), 'the crossing position y'),
          }
        : { x: 2, y: -5 },
    date: {
      x: finite(orAbsent(date.x, 120.5), 'the date position x'),
      y: finite(orAbsent(date.y, 7.5), 'the date position y'),
      pitch: finite(orAbsent(template.dateBoxPitch, 6.2), 'the date box pitch'),
      size: finite(orZero(date.fontSize, 13), 'the date font size'),
    },
    payee: text(payee, 'payee', 18, 20.5, 12.5),
    words: {
      ...text(words, 'amount in words', 18, 31, 11),
      wrapWidth: finite(orZero(words.maxWidth, 90), 'the amount in words width'),
    },
    figures: text(figures, 'amount', 125, 38, 13.5),
  };
}
