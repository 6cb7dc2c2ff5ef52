import { describe, expect, it } from 'vitest';
import { renderToStaticMarkup } from 'react-dom/server';
import { Calendar, Pencil, Printer, Trash2, type LucideIcon } from 'lucide-react';
import { ROW_ICON_PATHS, type RowIconName } from './rowIcons';

/** A rounded rect as the path that traces it: clockwise from the end of the top-left corner. */
function rectPath(el: Element): string {
  const [x, y, w, h, r] = ['x', 'y', 'width', 'height', 'rx'].map((a) => Number(el.getAttribute(a) ?? 0));
  const [sw, sh] = [w - 2 * r, h - 2 * r];
  const arc = (dx: number, dy: number) => `a${r} ${r} 0 0 1 ${dx} ${dy}`;
  // Written as lucide writes its paths: no space before a minus sign.
  return `M${x + r} ${y}h${sw}${arc(r, r)}v${sh}${arc(-r, r)}h${-sw}${arc(-r, -r)}v${-sh}${arc(r, -r)}z`.replace(/ -/g, '-');
}

/** Lucide's elements of an icon joined into one path; a path's opening relative move is absolute. */
function lucidePath(Icon: LucideIcon): string {
  const svg = new DOMParser().parseFromString(renderToStaticMarkup(<Icon />), 'image/svg+xml').documentElement;
  return [...svg.children]
    .map((el) => {
      if (el.tagName === 'rect') return rectPath(el);
      expect(el.tagName).toBe('path');
      // "m15 5 4 4" as the first command: a move to 15,5 then a line by 4,4.
      return el.getAttribute('d')!.replace(/^m(\S+) (\S+) (?=\S)/, 'M$1 $2l').replace(/^m/, 'M');
    })
    .join('');
}

describe('row icons', () => {
  const cases: Array<[RowIconName, LucideIcon]> = [
    ['calendar', Calendar],
    ['pencil', Pencil],
    ['printer', Printer],
    ['trash', Trash2],
  ];
  it.each(cases)('%s traces the same strokes as the lucide icon', (name, Icon) => {
    expect(ROW_ICON_PATHS[name]).toBe(lucidePath(Icon));
  });
});
