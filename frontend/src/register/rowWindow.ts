// Which rows of a long list to draw: row tops from measured heights (an estimate for rows never
// drawn yet), and the slice of rows that meets the visible band plus some rows either side.
// Pure; the register's list component feeds it the scroll position and the measurements.

export interface RowLayout {
  /** tops[i] is row i's top edge; tops[count] is the height of the whole list. */
  tops: Float64Array;
}

export interface RowRange {
  /** First row drawn. */
  start: number;
  /** One past the last row drawn. */
  end: number;
}

/**
 * Lays the rows out one below the other, `gap` px apart. `heightOf(i)` is the measured height of
 * row i, or undefined when it has not been drawn yet, in which case `estimate` stands in.
 */
export function layoutRows(count: number, heightOf: (i: number) => number | undefined, estimate: number, gap: number): RowLayout {
  const tops = new Float64Array(count + 1);
  let y = 0;
  for (let i = 0; i < count; i++) {
    tops[i] = y;
    y += (heightOf(i) ?? estimate) + (i < count - 1 ? gap : 0);
  }
  tops[count] = y;
  return { tops };
}

/** The first row whose bottom edge lies below `y` (count when none does). */
function firstRowEndingBelow(layout: RowLayout, count: number, gap: number, y: number): number {
  let lo = 0;
  let hi = count;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    // Row mid ends where the next one starts, less the gap between them.
    const bottom = mid < count - 1 ? layout.tops[mid + 1] - gap : layout.tops[count];
    if (bottom > y) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

/**
 * The rows meeting the band [top, top + height) of the list, widened by `overscan` rows either
 * side so that a short scroll or a Tab to the next row finds it already drawn.
 */
export function visibleRange(
  layout: RowLayout,
  count: number,
  gap: number,
  top: number,
  height: number,
  overscan: number,
): RowRange {
  if (count === 0) return { start: 0, end: 0 };
  const first = Math.min(firstRowEndingBelow(layout, count, gap, top), count - 1);
  let last = first;
  const bottom = top + height;
  while (last < count && layout.tops[last] < bottom) last++;
  return { start: Math.max(0, first - overscan), end: Math.min(count, Math.max(last, first + 1) + overscan) };
}

/** The typical row height once some rows have been measured: their mean, else the fallback. */
export function estimateRowHeight(total: number, count: number, fallback: number): number {
  return count > 0 ? total / count : fallback;
}
