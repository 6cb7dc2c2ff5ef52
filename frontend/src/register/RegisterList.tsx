// The register's scrolling list region. A register may hold many thousands of cheques, so only the
// rows near the visible band are in the page: each drawn row is measured, rows not drawn yet
// count at the mean measured height, and the list keeps the full height so the scroll bar, the
// wheel and the keyboard behave as over the whole list. The row holding the focus stays drawn
// while it is scrolled away, so the focus is never dropped.
import { memo, useCallback, useLayoutEffect, useMemo, useRef, useState, type FocusEvent, type ReactNode } from 'react';
import type { ChequeRecord } from '../model';
import { RegisterRow, type RowActions } from './RegisterRow';
import { estimateRowHeight, layoutRows, visibleRange } from './rowWindow';

/** The space between rows (Tailwind's gap-2.5). */
const ROW_GAP = 10;
/** A one-line row at the register's usual width, until real rows have been measured. */
const DEFAULT_ROW_HEIGHT = 76;
/** Used when the page has no layout to ask (no window size yet): about one screen of rows. */
const FALLBACK_VIEW_HEIGHT = 800;
/** Rows drawn beyond each edge of the visible band. */
const OVERSCAN = 6;

interface View {
  /** The scroll position relative to the list's own top edge. */
  top: number;
  height: number;
}

interface RegisterListProps {
  records: readonly ChequeRecord[];
  today: string;
  canPrint: boolean;
  actions: RowActions;
  /** Shown in place of the list when it has no rows. */
  empty: ReactNode;
}

function rowKeyOf(target: EventTarget | null): string | null {
  return target instanceof Element ? (target.closest('li[data-row-key]')?.getAttribute('data-row-key') ?? null) : null;
}

export const RegisterList = memo(function RegisterList({ records, today, canPrint, actions, empty }: RegisterListProps) {
  const scrollRef = useRef<HTMLDivElement>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const heights = useRef(new Map<string, number>());
  // The sum and number of the heights held, for their mean, and the estimate last laid out with.
  const sums = useRef({ total: 0, count: 0 });
  const estimateRef = useRef(DEFAULT_ROW_HEIGHT);
  const lastSize = useRef({ width: 0, height: 0 });
  const [measured, setMeasured] = useState(0);
  const [view, setView] = useState<View>({ top: 0, height: 0 });
  const [focusKey, setFocusKey] = useState<string | null>(null);

  const readView = useCallback(() => {
    const scroller = scrollRef.current;
    const list = listRef.current;
    if (!scroller) return;
    const listTop = list ? list.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop : 0;
    const next = { top: scroller.scrollTop - listTop, height: scroller.clientHeight };
    setView((v) => (v.top === next.top && v.height === next.height ? v : next));
  }, []);

  /**
   * Reads the height of every drawn row; answers whether the list must be laid out again, that is
   * whether a row's height differs from the one its place was laid out with.
   */
  const measureRows = useCallback(() => {
    const list = listRef.current;
    if (!list) return false;
    let moved = false;
    for (const li of list.children) {
      const key = li.getAttribute('data-row-key');
      const h = li.getBoundingClientRect().height;
      // No layout (or not displayed): nothing learnt.
      if (key === null || !(h > 0)) continue;
      const known = heights.current.get(key);
      if (known !== undefined && Math.abs(known - h) <= 0.5) continue;
      if (Math.abs((known ?? estimateRef.current) - h) > 0.5) moved = true;
      heights.current.set(key, h);
      sums.current.total += h - (known ?? 0);
      if (known === undefined) sums.current.count += 1;
    }
    return moved;
  }, []);

  // After every drawing: rows newly drawn are measured, and drawn again at once if they moved.
  useLayoutEffect(() => {
    if (measureRows()) setMeasured((n) => n + 1);
  });

  useLayoutEffect(() => {
    readView();
    const scroller = scrollRef.current;
    if (!scroller || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => {
      // A list of a new length moves the region's height by a fraction of a pixel as the dialog's
      // column shares out its space: no change in whole pixels is nothing to lay out again.
      const width = scroller.clientWidth;
      if (width === lastSize.current.width && scroller.clientHeight === lastSize.current.height) return;
      const widthChanged = width !== lastSize.current.width;
      lastSize.current = { width, height: scroller.clientHeight };
      // A new width wraps rows differently: every height learnt so far is void.
      if (widthChanged) {
        heights.current.clear();
        sums.current = { total: 0, count: 0 };
      }
      measureRows();
      setMeasured((n) => n + 1);
      readView();
    });
    observer.observe(scroller);
    return () => observer.disconnect();
  }, [readView, measureRows]);

  // A shorter list clamps the scroll position, which need not raise a scroll event.
  useLayoutEffect(readView, [records, readView]);

  // `measured` counts the changes to the heights held in refs.
  const estimate = useMemo(
    () => estimateRowHeight(sums.current.total, sums.current.count, DEFAULT_ROW_HEIGHT),
    [measured],
  );
  estimateRef.current = estimate;
  const layout = useMemo(
    () => layoutRows(records.length, (i) => heights.current.get(records[i].id), estimate, ROW_GAP),
    [records, estimate, measured],
  );

  const range = visibleRange(
    layout,
    records.length,
    ROW_GAP,
    view.top,
    view.height > 0 ? view.height : FALLBACK_VIEW_HEIGHT,
    OVERSCAN,
  );
  const drawn: number[] = [];
  const focused = focusKey === null ? -1 : records.findIndex((r) => r.id === focusKey);
  if (focused >= 0 && focused < range.start) drawn.push(focused);
  for (let i = range.start; i < range.end; i++) drawn.push(i);
  if (focused >= range.end) drawn.push(focused);

  const onFocus = (e: FocusEvent) => setFocusKey(rowKeyOf(e.target));
  const onBlur = (e: FocusEvent) => {
    if (!listRef.current?.contains(e.relatedTarget as Node | null)) setFocusKey(null);
  };

  return (
    <div ref={scrollRef} onScroll={readView} className="min-h-0 flex-1 overflow-y-auto px-5 py-4 [overflow-anchor:none]">
      {records.length === 0 ? (
        empty
      ) : (
        <ul ref={listRef} className="relative" style={{ height: layout.tops[records.length] }} onFocus={onFocus} onBlur={onBlur}>
          {drawn.map((i) => (
            <RegisterRow
              key={records[i].id}
              record={records[i]}
              today={today}
              top={layout.tops[i]}
              canPrint={canPrint}
              actions={actions}
            />
          ))}
        </ul>
      )}
    </div>
  );
});
