import { describe, expect, it } from 'vitest';
import { estimateRowHeight, layoutRows, visibleRange } from './rowWindow';

const GAP = 10;

describe('layoutRows', () => {
  it('stacks measured rows and estimates the rest, with a gap between rows only', () => {
    const measured = [50, undefined, 30];
    const { tops } = layoutRows(3, (i) => measured[i], 40, GAP);
    expect([...tops]).toEqual([0, 60, 110, 140]);
  });

  it('gives an empty list no height', () => {
    expect([...layoutRows(0, () => 50, 40, GAP).tops]).toEqual([0]);
  });
});

describe('visibleRange', () => {
  // 100 rows of 40 px, 50 px apart from top to top: row i spans [50i, 50i + 40).
  const layout = layoutRows(100, () => 40, 40, GAP);
  it.each([
    ['the top of the list', 0, 200, 0, { start: 0, end: 4 }],
    ['the top, with overscan', 0, 200, 3, { start: 0, end: 7 }],
    ['a band starting in a gap', 45, 100, 0, { start: 1, end: 3 }],
    ['a band starting inside a row', 120, 100, 0, { start: 2, end: 5 }],
    ['the middle, with overscan', 2500, 200, 3, { start: 47, end: 57 }],
    ['the end of the list', 4800, 200, 3, { start: 93, end: 100 }],
    ['a position past the end, as while a list shrinks', 9000, 200, 2, { start: 97, end: 100 }],
    ['a position above the list, inside its top padding', -16, 100, 0, { start: 0, end: 2 }],
  ])('%s', (_, top, height, overscan, range) => {
    expect(visibleRange(layout, 100, GAP, top, height, overscan)).toEqual(range);
  });

  it('draws nothing for an empty list', () => {
    expect(visibleRange(layoutRows(0, () => 40, 40, GAP), 0, GAP, 0, 500, 5)).toEqual({ start: 0, end: 0 });
  });

  it('finds the rows under rows of differing heights', () => {
    const heights = [100, 20, 20, 300, 20];
    const rows = layoutRows(5, (i) => heights[i], 0, GAP);
    // tops 0, 110, 140, 170, 480
    expect(visibleRange(rows, 5, GAP, 130, 60, 0)).toEqual({ start: 2, end: 4 });
  });
});

describe('estimateRowHeight', () => {
  it('takes the mean of the measured rows, or the fallback before any', () => {
    expect(estimateRowHeight(70 + 80 + 90, 3, 50)).toBe(80);
    expect(estimateRowHeight(0, 0, 50)).toBe(50);
  });
});
