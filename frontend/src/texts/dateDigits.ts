/** The leaf's eight date boxes in order D, D, M, M, Y, Y, Y, Y. */
export type DateBoxes = string[];

export const DATE_BOX_COUNT = 8;

function emptyBoxes(): DateBoxes {
  return Array.from({ length: DATE_BOX_COUNT }, () => '');
}

/**
 * One character per box. With `skipYear` the first two year boxes hold a
 * single space, for the "20" the leaf already prints. A missing or malformed
 * date gives eight empty boxes.
 */
export function splitDateDigits(date: string | null | undefined, skipYear: boolean = true): DateBoxes {
  if (!date) return emptyBoxes();
  const [year, month, day] = String(date).split('-');
  if (!year || !month || !day) return emptyBoxes();
  const pick = (piece: string, count: number) => Array.from({ length: count }, (_, i) => piece.charAt(i));
  const boxes = [...pick(day, 2), ...pick(month, 2), ...pick(year, 4)];
  if (skipYear) {
    boxes[4] = ' ';
    boxes[5] = ' ';
  }
  return boxes;
}

/** A box the printed page leaves empty: a skipped year digit or a missing character. */
export function isBlankDateBox(box: string): boolean {
  return box === '' || box === ' ';
}
