// The standard CTS layout, the one table of where each printed text sits on the 180 x 90 mm leaf,
// how large it prints and how much room the leaf gives it. Every bank shares it. The built-in
// template, the geometry each load forces, the printed page's fallbacks, both previews' and the test
// sheets' fallbacks all read it, so the screen, the guides and the paper cannot drift apart.

/** Millimetres from the leaf's top-left corner; sizes in points. */
export const STANDARD_LAYOUT = Object.freeze({
  width: 180,
  height: 90,
  dateBoxPitch: 6.2,
  date: Object.freeze({ x: 120.5, y: 7.5, fontSize: 13 }),
  payee: Object.freeze({ x: 18, y: 20.5, fontSize: 12.5 }),
  amountInWords: Object.freeze({ x: 18, y: 31, fontSize: 11, maxWidth: 90 }),
  amount: Object.freeze({ x: 125, y: 38, fontSize: 13.5 }),
  // Where the crossing prints when a template has no crossing placement of its own. Every load
  // forces this very position, so it is also where every cheque's crossing prints today.
  crossing: Object.freeze({ x: 2.5, y: 0, fontSize: 7 }),
});

/**
 * The room the leaf's own printing leaves each text. The payee's line ends before "or Bearer" (at
 * 150 mm on the leaf). The words have the leaf's two lines, 6.2 mm apart at font scale 1, which end
 * before the "Rs." label and the amount box; words too long for them at their own size print
 * smaller, down to 7 pt. The figures have the amount box up to its right edge, less a margin. The
 * test sheet draws its own, shorter guide box for the figures.
 */
export const LEAF_ROOM = Object.freeze({
  payeeMm: 132,
  wordsLines: 2,
  wordsPitchMm: 6.2,
  wordsEndMm: 118,
  wordsSmallestPt: 7,
  amountBoxRightMm: 172,
  amountBoxMarginMm: 1,
  figuresBox: Object.freeze({ widthMm: 42, heightMm: 8.5, aboveMm: 1 }),
});

/**
 * The ranges a stored value is read within, whatever was stored: the print shifts are those of
 * their sliders; the font scale, which no control sets, keeps every text legible and on its place.
 */
export const SETTING_RANGES = Object.freeze({
  shiftMm: Object.freeze({ min: -20, max: 20 }),
  fontScale: Object.freeze({ min: 0.75, max: 1.5 }),
  /** Below this a text is too small to read on the cheque. */
  smallestTextPt: 6,
});

// Places that differ from the table on purpose:
// - The main screen's preview has positions of its own, kept in the calibration and moved by no
//   shift: `MAIN_PREVIEW_POSITIONS` below; only the print dialog's preview shows the paper's places.
// - The template settings' number entries store fallbacks of their own for an emptied size entry
//   (`FIELD_CARDS` in settings/settingsRules.ts), and 0 for an emptied position, which the paper
//   and every guide then read as this table's position.

/** The main screen's own preview positions, the calibration's defaults (mm). */
export const MAIN_PREVIEW_POSITIONS = Object.freeze({
  dateStartX: 110,
  dateStartY: 4.5,
  dateBoxWidth: 6.3,
  amountX: 128,
  amountY: 35.5,
  crossingX: -1,
  crossingY: -1,
});
