import type { PrinterCalibration } from '../model/types';
import { A4_WIDTH_MM, type Matrix } from './paper';

/** The two ways the print dialog lays the leaf on the page. */
export type PlacedFeed = 'horizontal' | 'date-first';

function nonEmptyText(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

/** The feed style a page is composed for: the caller's choice, then the stored one, then upright. */
export function resolveFeedStyle(feedStyle: unknown, calibration: Partial<PrinterCalibration> | null | undefined): string {
  if (nonEmptyText(feedStyle)) return feedStyle;
  if (nonEmptyText(calibration?.feedStyle)) return calibration.feedStyle;
  return 'horizontal';
}

export function resolveTrayAlignment(
  trayAlignment: unknown,
  calibration: Partial<PrinterCalibration> | null | undefined,
): string {
  if (nonEmptyText(trayAlignment)) return trayAlignment;
  if (nonEmptyText(calibration?.trayAlignment)) return calibration.trayAlignment;
  return 'center';
}

/**
 * Every turned feed, the older spellings and the unoffered logo end among them,
 * lies date end first, as the print dialog shows a stored one; any feed style
 * the placement does not know prints the leaf upright.
 */
export function placedFeed(feedStyle: string | undefined): PlacedFeed {
  switch (feedStyle) {
    case 'date-first':
    case 'vertical-right':
    case 'logo-first':
    case 'vertical-left':
      return 'date-first';
    default:
      return 'horizontal';
  }
}

/** Where the leaf's near edge lies across the page; anything but left or right centres it. */
export function trayOffset(trayAlignment: string, span: number): number {
  if (trayAlignment === 'left') return 0;
  if (trayAlignment === 'right') return A4_WIDTH_MM - span;
  return (A4_WIDTH_MM - span) / 2;
}

/**
 * The map from leaf millimetres (top-left, y down) onto page millimetres
 * (top-left, y down). The page's top edge enters the printer first; a turned
 * leaf is rotated, never mirrored. Nothing checks that the leaf fits: an
 * upright leaf wider than the page overhangs it.
 */
export function leafPlacement(feedStyle: string, trayAlignment: string, width: number, height: number): Matrix {
  const feed = placedFeed(feedStyle);
  if (feed === 'date-first') {
    // The date end along the page's top edge: (x, y) -> (a + y, W - x).
    const a = trayOffset(trayAlignment, height);
    return [0, -1, 1, 0, a, width];
  }
  return [1, 0, 0, 1, trayOffset(trayAlignment, width), 0];
}

export interface Footprint {
  /** The leaf edge that enters the printer first. */
  widthMm: number;
  heightMm: number;
}

/** The leaf's size as the printer sees it: turned feeds swap the two edges. */
export function feedFootprint(feedStyle: string = 'horizontal', width: number = 180, height: number = 90): Footprint {
  return placedFeed(feedStyle) === 'horizontal' ? { widthMm: width, heightMm: height } : { widthMm: height, heightMm: width };
}
