import { describe, expect, test } from 'vitest';
import { feedFootprint, leafPlacement, resolveFeedStyle, resolveTrayAlignment } from './placement';

function land(m: readonly number[], x: number, y: number): [number, number] {
  return [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]];
}

describe('leafPlacement on a 180 x 90 leaf', () => {
  // Page millimetres of the leaf's top-left corner, its top-right corner (the date end) and the payee anchor.
  test.each([
    ['date-first', 'center', [60, 180], [60, 0], [80.5, 162]],
    ['vertical-right', 'center', [60, 180], [60, 0], [80.5, 162]],
    ['date-first', 'left', [0, 180], [0, 0], [20.5, 162]],
    ['date-first', 'right', [120, 180], [120, 0], [140.5, 162]],
    // Never offered by the print dialog, which shows a stored one as date-first.
    ['logo-first', 'center', [60, 180], [60, 0], [80.5, 162]],
    ['vertical-left', 'left', [0, 180], [0, 0], [20.5, 162]],
    ['horizontal', 'center', [15, 0], [195, 0], [33, 20.5]],
    ['horizontal', 'left', [0, 0], [180, 0], [18, 20.5]],
    ['horizontal', 'right', [30, 0], [210, 0], [48, 20.5]],
    ['sideways', 'middle', [15, 0], [195, 0], [33, 20.5]],
    ['', 'CENTER', [15, 0], [195, 0], [33, 20.5]],
  ])('%s / %s', (feed, tray, topLeft, topRight, payee) => {
    const m = leafPlacement(feed, tray, 180, 90);
    expect(land(m, 0, 0)).toEqual(topLeft);
    expect(land(m, 180, 0)).toEqual(topRight);
    const [px, py] = land(m, 18, 20.5);
    expect(px).toBeCloseTo(payee[0], 9);
    expect(py).toBeCloseTo(payee[1], 9);
  });

  test.each([
    ['date-first', [0, -1]],
    ['horizontal', [1, 0]],
  ])('%s turns without mirroring', (feed, xAxis) => {
    const m = leafPlacement(feed, 'center', 180, 90);
    expect([m[0], m[1]]).toEqual(xAxis);
    // Page and leaf both have y downwards, so a rotation keeps the determinant at +1.
    expect(m[0] * m[3] - m[1] * m[2]).toBe(1);
  });

  test('a leaf wider than the page overhangs it on either side', () => {
    expect(land(leafPlacement('horizontal', 'left', 240, 90), 0, 0)[0]).toBe(0);
    expect(land(leafPlacement('horizontal', 'right', 240, 90), 0, 0)[0]).toBe(-30);
    expect(land(leafPlacement('horizontal', 'center', 240, 90), 0, 0)[0]).toBe(-15);
  });
});

describe('feed and tray resolution', () => {
  test.each([
    ['date-first', { feedStyle: 'horizontal' }, 'date-first'],
    [undefined, { feedStyle: 'logo-first' }, 'logo-first'],
    ['', { feedStyle: 'logo-first' }, 'logo-first'],
    [undefined, { feedStyle: '' }, 'horizontal'],
    [undefined, {}, 'horizontal'],
    [undefined, null, 'horizontal'],
  ])('feed %j over %j gives %s', (arg, cal, want) => {
    expect(resolveFeedStyle(arg, cal)).toBe(want);
  });

  test.each([
    ['left', { trayAlignment: 'right' }, 'left'],
    [undefined, { trayAlignment: 'right' }, 'right'],
    ['', {}, 'center'],
  ])('tray %j over %j gives %s', (arg, cal, want) => {
    expect(resolveTrayAlignment(arg, cal)).toBe(want);
  });
});

describe('feedFootprint', () => {
  test.each([
    [['horizontal'], { widthMm: 180, heightMm: 90 }],
    [['date-first'], { widthMm: 90, heightMm: 180 }],
    [['logo-first', 200, 100], { widthMm: 100, heightMm: 200 }],
    [['vertical-right'], { widthMm: 90, heightMm: 180 }],
    [['vertical-left'], { widthMm: 90, heightMm: 180 }],
    [['anything', 200, 100], { widthMm: 200, heightMm: 100 }],
    [[], { widthMm: 180, heightMm: 90 }],
  ] as [[string?, number?, number?], object][])('%j', (args, want) => {
    expect(feedFootprint(...args)).toEqual(want);
  });
});
