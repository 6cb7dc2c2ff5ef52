// The sheet every printed page is drawn on, in millimetres, and the maps placed on it; free of the
// PDF writer, so the print dialog's geometry loads without it.
export const A4_WIDTH_MM = 210;
export const A4_HEIGHT_MM = 297;

/** An affine map [a b c d e f]: (x, y) -> (a x + c y + e, b x + d y + f). */
export type Matrix = readonly [number, number, number, number, number, number];
