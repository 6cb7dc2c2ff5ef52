import { Font } from '@pdf-lib/standard-fonts';
import { encodeWinAnsi } from './winAnsi';

/** The three standard Type 1 faces the printed page uses; never embedded. */
export type StandardFontName = 'Helvetica' | 'Helvetica-Bold' | 'Courier-Bold';

export const STANDARD_FONT_NAMES: readonly StandardFontName[] = ['Helvetica', 'Helvetica-Bold', 'Courier-Bold'];

const fonts = new Map<StandardFontName, Font>();

function metricsOf(name: StandardFontName): Font {
  let font = fonts.get(name);
  if (!font) {
    font = Font.load(name);
    fonts.set(name, font);
  }
  return font;
}

// Glyphs missing from an AFM file never occur for WinAnsi text, but a width
// must never come out as NaN; 250 is the metrics' usual fallback.
function advance(font: Font, glyph: string): number {
  return font.getWidthOfGlyph(glyph) ?? 250;
}

/** Sum of the advance widths in em, without kerning: what placing a centred text uses. */
export function advanceWidthEm(name: StandardFontName, text: string): number {
  const font = metricsOf(name);
  let units = 0;
  for (const g of encodeWinAnsi(text)) units += advance(font, g.name);
  return units / 1000;
}

/** Advance widths in em with the font's kerning pairs between neighbours: what word wrapping measures. */
export function kernedWidthEm(name: StandardFontName, text: string): number {
  const font = metricsOf(name);
  const glyphs = encodeWinAnsi(text);
  let units = 0;
  for (let i = 0; i < glyphs.length; i++) {
    units += advance(font, glyphs[i].name);
    if (i > 0) units += font.getXAxisKerningForPair(glyphs[i - 1].name, glyphs[i].name) ?? 0;
  }
  return units / 1000;
}

export const MM_PER_PT = 25.4 / 72;

export function ptToMm(pt: number): number {
  return pt * MM_PER_PT;
}

/** Where a text's baseline lies below its anchor, in sizes: the writer's line is 1.15 sizes high, 0.15 below the baseline. */
export const BASELINE_DROP = Object.freeze({ top: 0.85, middle: 0.35 });

/** How far the face's letters reach above and below the baseline, in em. */
export function verticalExtentEm(name: StandardFontName): { ascent: number; descent: number } {
  const font = metricsOf(name);
  return { ascent: Number(font.Ascender ?? 750) / 1000, descent: -Number(font.Descender ?? -250) / 1000 };
}
