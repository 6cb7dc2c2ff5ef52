// Rules of the month calendar: the Monday-first grid, the day badges, the month summary,
// filter and search. Pure functions; months are 0-11 as in `shownMonth`.
import type { ChequeRecord } from '../model';
import { isDue, isPostDated } from '../model';
import { formatRupeesWhole } from '../texts';
import { amountOf, searchTextsOf, textOf } from '../register/recordFields';

export const MONTH_NAMES = [
  'January', 'February', 'March', 'April', 'May', 'June',
  'July', 'August', 'September', 'October', 'November', 'December',
] as const;

export const WEEKDAY_LABELS = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'] as const;

export type CalendarFilter = 'all' | 'saved' | 'printed' | 'cleared';

export interface CalendarDay {
  dateStr: string;
  dayNumber: number;
  isCurrentMonth: boolean;
  isToday: boolean;
  isSelected: boolean;
  cheques: readonly ChequeRecord[];
  totalAmount: number;
}

export interface MonthSummary {
  totalCount: number;
  totalAmount: number;
  printedCount: number;
  printedAmount: number;
  pendingCount: number;
  postDatedCount: number;
}

export interface YearMonth {
  year: number;
  month: number;
}

const pad2 = (n: number) => String(n).padStart(2, '0');

/** Date text from a year, a month 0-11 and a day. */
export function dateText(year: number, month: number, day: number): string {
  return `${year}-${pad2(month + 1)}-${pad2(day)}`;
}

/** Year, month 0-11 and day of a YYYY-MM-DD text, or null for anything else. */
export function parseDateText(text: string): { year: number; month: number; day: number } | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  return m ? { year: Number(m[1]), month: Number(m[2]) - 1, day: Number(m[3]) } : null;
}

// Calendar arithmetic on UTC dates: pure and independent of the machine's zone and DST.
function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month + 1, 0)).getUTCDate();
}

function mondayFirstWeekday(year: number, month: number, day: number): number {
  return (new Date(Date.UTC(year, month, day)).getUTCDay() + 6) % 7;
}

export function stepMonth({ year, month }: YearMonth, delta: number): YearMonth {
  const index = year * 12 + month + delta;
  return { year: Math.floor(index / 12), month: ((index % 12) + 12) % 12 };
}

export function matchesCalendarSearch(record: ChequeRecord, needle: string): boolean {
  const t = searchTextsOf(record);
  return t.payee.includes(needle) || t.bankName.includes(needle) || t.chequeNumber.includes(needle) || t.amount.includes(needle);
}

/** The test a record must pass to be shown in a day cell; the date itself is not searched. */
function calendarMatcher(statusFilter: CalendarFilter, searchText: string): ((r: ChequeRecord) => boolean) | null {
  const needle = searchText.trim().toLowerCase();
  if (statusFilter === 'all' && needle === '') return null;
  return (r) =>
    (statusFilter === 'all' || r.status === statusFilter) && (needle === '' || matchesCalendarSearch(r, needle));
}

/** Narrows what the day cells show; the date itself is not searched here. */
export function filterCalendarRecords(
  records: readonly ChequeRecord[],
  statusFilter: CalendarFilter,
  searchText: string,
): ChequeRecord[] {
  const test = calendarMatcher(statusFilter, searchText);
  return test ? records.filter(test) : records.slice();
}

/**
 * The same narrowing for the given days only, from the records grouped once by date: a
 * keystroke then looks at the month grid's few hundred records, not at the whole register.
 * Unchanged days keep their group when nothing narrows them.
 */
export function narrowDays(
  byDate: ReadonlyMap<string, readonly ChequeRecord[]>,
  dates: readonly string[],
  statusFilter: CalendarFilter,
  searchText: string,
): Map<string, readonly ChequeRecord[]> {
  const test = calendarMatcher(statusFilter, searchText);
  const shown = new Map<string, readonly ChequeRecord[]>();
  for (const date of dates) {
    const day = byDate.get(date);
    if (!day) continue;
    const kept = test ? day.filter(test) : day;
    if (kept.length > 0) shown.set(date, kept);
  }
  return shown;
}

/** One pass, keeping register order inside each day. */
export function recordsByDate(records: readonly ChequeRecord[]): Map<string, ChequeRecord[]> {
  const map = new Map<string, ChequeRecord[]>();
  for (const r of records) {
    const date = textOf(r.date);
    const list = map.get(date);
    if (list) list.push(r);
    else map.set(date, [r]);
  }
  return map;
}

export function sumAmounts(records: readonly ChequeRecord[]): number {
  let sum = 0;
  for (const r of records) sum += amountOf(r.amount);
  return sum;
}

export interface GridDay {
  dateStr: string;
  dayNumber: number;
  isCurrentMonth: boolean;
}

/** The days the Monday-first grid of a month shows, whole weeks from the previous to the next month. */
export function gridDays(shown: YearMonth): GridDay[] {
  const { year, month } = shown;
  const prev = stepMonth(shown, -1);
  const next = stepMonth(shown, 1);
  const leading = mondayFirstWeekday(year, month, 1);
  const length = daysInMonth(year, month);
  const prevLength = daysInMonth(prev.year, prev.month);
  const trailing = (7 - ((leading + length) % 7)) % 7;

  const days: GridDay[] = [];
  const push = (ym: YearMonth, day: number, isCurrentMonth: boolean) =>
    days.push({ dateStr: dateText(ym.year, ym.month, day), dayNumber: day, isCurrentMonth });
  for (let d = prevLength - leading + 1; d <= prevLength; d++) push(prev, d, false);
  for (let d = 1; d <= length; d++) push(shown, d, true);
  for (let d = 1; d <= trailing; d++) push(next, d, false);
  return days;
}

export function monthGrid(
  shown: YearMonth,
  today: string,
  selectedDate: string,
  byDate: ReadonlyMap<string, readonly ChequeRecord[]>,
): CalendarDay[] {
  return gridDays(shown).map(({ dateStr, dayNumber, isCurrentMonth }) => {
    const cheques = byDate.get(dateStr) ?? [];
    return {
      dateStr,
      dayNumber,
      isCurrentMonth,
      isToday: dateStr === today,
      isSelected: dateStr === selectedDate,
      cheques,
      totalAmount: sumAmounts(cheques),
    };
  });
}

/** Summary of every record dated in the month shown, whatever the filter and search. */
export function monthSummary(records: readonly ChequeRecord[], shown: YearMonth, today: string): MonthSummary {
  const prefix = `${shown.year}-${pad2(shown.month + 1)}`;
  const summary: MonthSummary = {
    totalCount: 0, totalAmount: 0, printedCount: 0, printedAmount: 0, pendingCount: 0, postDatedCount: 0,
  };
  for (const r of records) {
    if (!textOf(r.date).startsWith(prefix)) continue;
    const amount = amountOf(r.amount);
    summary.totalCount += 1;
    summary.totalAmount += amount;
    if (r.status === 'printed') {
      summary.printedCount += 1;
      summary.printedAmount += amount;
    }
    if (isDue(r, today)) summary.pendingCount += 1;
    else if (isPostDated(r, today)) summary.postDatedCount += 1;
  }
  return summary;
}

export type CellBadgeKind = 'due' | 'printed' | 'postdated';

/** A post-dated badge only when nothing due or printed shares the day. */
export function cellBadges(cheques: readonly ChequeRecord[], today: string): Array<{ kind: CellBadgeKind; label: string }> {
  let due = 0;
  let printed = 0;
  let postDated = 0;
  for (const r of cheques) {
    if (r.status === 'printed') printed += 1;
    else if (isDue(r, today)) due += 1;
    else if (isPostDated(r, today)) postDated += 1;
  }
  const badges: Array<{ kind: CellBadgeKind; label: string }> = [];
  if (due > 0) badges.push({ kind: 'due', label: `${due} Due` });
  if (printed > 0) badges.push({ kind: 'printed', label: `${printed} Printed` });
  if (postDated > 0 && due === 0 && printed === 0) badges.push({ kind: 'postdated', label: `${postDated} Post-Dated` });
  return badges;
}

/** Rupees only, cut (not rounded) at the point; nothing for an empty or zero day. */
export function cellTotalText(cell: Pick<CalendarDay, 'cheques' | 'totalAmount'>): string | null {
  if (cell.cheques.length === 0 || !(cell.totalAmount > 0)) return null;
  return formatRupeesWhole(cell.totalAmount);
}

export type CalendarBadgeKind = 'printed' | 'cleared' | 'cancelled' | 'due' | 'postdated';

/** The side panel's badge: no separate overdue state here. */
export function calendarStatusBadge(record: ChequeRecord, today: string): { kind: CalendarBadgeKind; label: string } {
  if (record.status === 'printed') return { kind: 'printed', label: 'Printed' };
  if (record.status === 'cleared') return { kind: 'cleared', label: 'Cleared' };
  if (record.status === 'cancelled') return { kind: 'cancelled', label: 'Cancelled' };
  if (isDue(record, today)) return { kind: 'due', label: 'Due Today' };
  return { kind: 'postdated', label: 'Post-Dated' };
}

const LONG_DATE = new Intl.DateTimeFormat('en-US', { weekday: 'long', month: 'long', day: 'numeric', year: 'numeric' });

/** "Monday, December 14, 2026"; the text itself when it is not a date. */
export function longDate(text: string): string {
  const parts = parseDateText(text);
  if (!parts) return text;
  const date = new Date(parts.year, parts.month, parts.day);
  if (Number.isNaN(date.getTime())) return text;
  try {
    return LONG_DATE.format(date);
  } catch {
    return text;
  }
}

export function chequeCountText(count: number): string {
  return `${count} Cheque${count === 1 ? '' : 's'}`;
}
