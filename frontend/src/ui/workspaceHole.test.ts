import { describe, expect, test } from 'vitest';
import { holeClipPath, type Box } from './workspaceHole';

const box = (left: number, top: number, right: number, bottom: number): Box => ({ left, top, right, bottom });
const WINDOW = box(0, 0, 1280, 860);
const hole = (l: number, t: number, r: number, b: number) =>
  `polygon(evenodd, 0 0, 100% 0, 100% 100%, 0 100%, 0 0, ${l}px ${t}px, ${r}px ${t}px, ${r}px ${b}px, ${l}px ${b}px, ${l}px ${t}px)`;

describe('the hole left in the workspace beneath open panels', () => {
  test.each([
    ['a panel in the middle, drawn in by its corners', WINDOW, [{ box: box(64, 21.5, 1216, 838.5), radius: 16 }], hole(80, 38, 1200, 822)],
    ['square corners', WINDOW, [{ box: box(100, 100, 500, 400), radius: 0 }], hole(100, 100, 500, 400)],
    ['fractions rounded inwards', WINDOW, [{ box: box(10.2, 10.7, 90.8, 90.3), radius: 0 }], hole(11, 11, 90, 90)],
    ['in the coordinates of a part that does not start at the corner', box(0, 60, 1280, 860), [{ box: box(64, 21, 1216, 839), radius: 16 }], hole(80, 0, 1200, 763)],
    ['only what lies over the part', box(0, 0, 600, 400), [{ box: box(100, 100, 900, 700), radius: 12 }], hole(112, 112, 600, 400)],
    ['two panels: only what both cover', WINDOW, [
      { box: box(64, 20, 1216, 840), radius: 16 },
      { box: box(192, 100, 1088, 760), radius: 12 },
    ], hole(204, 112, 1076, 748)],
    ['no panel', WINDOW, [], 'none'],
    ['a panel no larger than its corners', WINDOW, [{ box: box(100, 100, 130, 300), radius: 16 }], 'none'],
    ['a panel beside the part', box(0, 0, 600, 400), [{ box: box(700, 0, 900, 400), radius: 0 }], 'none'],
    ['two panels apart', WINDOW, [{ box: box(0, 0, 400, 400), radius: 0 }, { box: box(500, 0, 900, 400), radius: 0 }], 'none'],
    ['an empty part', box(0, 0, 0, 0), [{ box: box(64, 20, 1216, 840), radius: 16 }], 'none'],
  ])('%s', (_, part, panels, expected) => {
    expect(holeClipPath(part, panels)).toBe(expected);
  });
});
