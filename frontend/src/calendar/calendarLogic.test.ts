import { describe, expect, it } from 'vitest';
import {
  calendarStatusBadge,
  cellBadges,
  cellTotalText,
  chequeCountText,
  filterCalendarRecords,
  longDate,
  monthGrid,
  monthSummary,
  narrowDays,
  recordsByDate,
  stepMonth,
  type CalendarFilter,
} from './calendarLogic';
import { rec } from '../register/testing/records';

const TODAY = '2026-12-14';

describe('monthGrid', () => {
  const dates = (year: number, month: number) =>
    monthGrid({ year, month }, TODAY, TODAY, new Map()).map((c) => c.dateStr);

  it.each([
    // year, month 0-11, cells, first cell, last cell, leading neighbours, trailing neighbours
    [2027, 1, 28, '2027-02-01', '2027-02-28', 0, 0],
    [2026, 2, 42, '2026-02-23', '2026-04-05', 6, 5],
    [2026, 11, 35, '2026-11-30', '2027-01-03', 1, 3],
    [2027, 0, 35, '2026-12-28', '2027-01-31', 4, 0],
    [2024, 1, 35, '2024-01-29', '2024-03-03', 3, 3],
  ])('%i-%i: %i cells from %s to %s', (year, month, count, first, last, leading, trailing) => {
    const cells = monthGrid({ year, month }, TODAY, TODAY, new Map());
    expect(cells).toHaveLength(count);
    expect(cells[0].dateStr).toBe(first);
    expect(cells[count - 1].dateStr).toBe(last);
    const inMonth = cells.map((c) => c.isCurrentMonth);
    expect(inMonth.indexOf(true)).toBe(leading);
    expect(inMonth.lastIndexOf(true)).toBe(count - 1 - trailing);
    expect(inMonth.filter((x) => !x)).toHaveLength(leading + trailing);
    expect(cells[leading].dayNumber).toBe(1);
  });

  it('lists neighbour days in date order under their own month and year', () => {
    expect(dates(2026, 2).slice(0, 6)).toEqual([
      '2026-02-23', '2026-02-24', '2026-02-25', '2026-02-26', '2026-02-27', '2026-02-28',
    ]);
    expect(dates(2026, 2).slice(-5)).toEqual(['2026-04-01', '2026-04-02', '2026-04-03', '2026-04-04', '2026-04-05']);
    expect(dates(2026, 11).slice(-3)).toEqual(['2027-01-01', '2027-01-02', '2027-01-03']);
  });

  it('marks today and the selection, and hangs each day its records and total', () => {
    const records = [rec({ date: '2026-12-14', amount: 100 }), rec({ date: '2026-12-14', amount: 250.5 }), rec({ date: '2027-01-02' })];
    const cells = monthGrid({ year: 2026, month: 11 }, TODAY, '2027-01-02', recordsByDate(records));
    const today = cells.find((c) => c.isToday)!;
    expect(today.dateStr).toBe(TODAY);
    expect(today.dayNumber).toBe(14);
    expect(today.cheques).toEqual([records[0], records[1]]);
    expect(today.totalAmount).toBe(350.5);
    const selected = cells.filter((c) => c.isSelected);
    expect(selected.map((c) => [c.dateStr, c.isCurrentMonth, c.cheques.length])).toEqual([['2027-01-02', false, 1]]);
  });
});

describe('stepMonth', () => {
  it.each([
    [{ year: 2026, month: 11 }, 1, { year: 2027, month: 0 }],
    [{ year: 2027, month: 0 }, -1, { year: 2026, month: 11 }],
    [{ year: 2026, month: 5 }, 1, { year: 2026, month: 6 }],
    [{ year: 2026, month: 5 }, -1, { year: 2026, month: 4 }],
  ])('%j by %i is %j', (from, delta, to) => {
    expect(stepMonth(from, delta)).toEqual(to);
  });
});

describe('cellBadges', () => {
  const day = (date: string, statuses: string[]) => statuses.map((status) => rec({ date, status: status as never }));
  it.each([
    ['a future day with one printed and two saved', day('2026-12-20', ['printed', 'saved', 'saved']), ['1 Printed']],
    ['a future day with saved only', day('2026-12-20', ['saved', 'saved']), ['2 Post-Dated']],
    ['a past day with due and printed', day('2026-12-11', ['saved', 'printed', 'saved']), ['2 Due', '1 Printed']],
    ['today with one saved', day(TODAY, ['saved']), ['1 Due']],
    ['cleared and cancelled only', day('2026-12-11', ['cleared', 'cancelled']), []],
    ['no records', [], []],
  ])('%s', (_name, cheques, labels) => {
    expect(cellBadges(cheques, TODAY).map((b) => b.label)).toEqual(labels);
  });
});

describe('cellTotalText', () => {
  it.each([
    [[1000.75, 500.5], 'Rs. 1,501'],
    [[1234.99], 'Rs. 1,234'],
    [[0, 0], null],
    [[], null],
    [[undefined, 20], 'Rs. 20'],
  ])('%j gives %s', (amounts, text) => {
    const cheques = amounts.map((amount) => rec({ amount: amount as number }));
    const total = cheques.reduce((s, r) => s + (r.amount ?? 0), 0);
    expect(cellTotalText({ cheques, totalAmount: total })).toBe(text);
  });
});

describe('monthSummary', () => {
  const records = [
    rec({ date: '2026-12-11', status: 'saved', amount: 100 }),
    rec({ date: '2026-12-20', status: 'saved', amount: 200 }),
    rec({ date: '2026-12-20', status: 'printed', amount: 300.25 }),
    rec({ date: '2026-12-01', status: 'cleared', amount: 400 }),
    rec({ date: '2026-12-02', status: 'cancelled', amount: undefined }),
    rec({ date: '2026-11-30', status: 'saved', amount: 5000 }),
    rec({ date: '', status: 'saved', amount: 7000 }),
  ];

  it('sums every record dated in the month, ignoring the undated and other months', () => {
    expect(monthSummary(records, { year: 2026, month: 11 }, TODAY)).toEqual({
      totalCount: 5, totalAmount: 1000.25, printedCount: 1, printedAmount: 300.25, pendingCount: 1, postDatedCount: 1,
    });
  });

  it('is all zero for an empty register', () => {
    expect(monthSummary([], { year: 2026, month: 11 }, TODAY)).toEqual({
      totalCount: 0, totalAmount: 0, printedCount: 0, printedAmount: 0, pendingCount: 0, postDatedCount: 0,
    });
  });
});

describe('filterCalendarRecords', () => {
  const records = [
    rec({ id: 'a', amount: 500, status: 'saved', payee: 'Alpha', date: '2026-05-05' }),
    rec({ id: 'b', amount: 1500, status: 'printed', payee: 'Beta', chequeNumber: 'CHQ-9' }),
    rec({ id: 'c', amount: 500.25, status: 'cleared', payee: 'Gamma', bankName: 'Seylan Bank' }),
    rec({ id: 'd', amount: 500.5, status: 'cancelled', payee: 'Delta' }),
    rec({ id: 'e', amount: 12, status: 'saved', payee: 'Epsilon', date: '2026-12-20' }),
  ];
  it.each([
    ['all', '', ['a', 'b', 'c', 'd', 'e']],
    ['saved', '', ['a', 'e']],
    ['printed', '', ['b']],
    ['cleared', '', ['c']],
    ['all', '500', ['a', 'b', 'c', 'd']],
    ['all', '1,500', []],
    ['all', '500.50', []],
    ['all', '500.5', ['d']],
    ['all', ' chq-9 ', ['b']],
    ['all', 'SEYLAN', ['c']],
    // The date is not searched in the calendar.
    ['all', '2026-12', []],
    ['saved', '500', ['a']],
  ] as Array<[CalendarFilter, string, string[]]>)('%s + "%s" keeps %j', (filter, search, ids) => {
    expect(filterCalendarRecords(records, filter, search).map((r) => r.id)).toEqual(ids);
  });
});

describe('narrowDays', () => {
  // Register order (newest first) across three days, one of them outside the days asked for.
  const records = [
    rec({ id: 'a', status: 'saved', payee: 'Keells Super', date: '2026-12-01' }),
    rec({ id: 'b', status: 'printed', payee: 'Abans', date: '2026-12-02' }),
    rec({ id: 'c', status: 'printed', payee: 'Keells Holdings', date: '2026-12-01' }),
    rec({ id: 'd', status: 'saved', payee: 'Keells Super', date: '2027-03-01' }),
    rec({ id: 'e', status: 'cleared', payee: 'Dialog', date: '2026-12-01' }),
  ];
  const byDate = recordsByDate(records);
  const days = ['2026-11-30', '2026-12-01', '2026-12-02'];
  it.each([
    ['all', '', { '2026-12-01': ['a', 'c', 'e'], '2026-12-02': ['b'] }],
    ['printed', '', { '2026-12-01': ['c'], '2026-12-02': ['b'] }],
    ['all', ' KEELLS ', { '2026-12-01': ['a', 'c'] }],
    ['saved', 'keells', { '2026-12-01': ['a'] }],
    ['cleared', 'abans', {}],
  ] as Array<[CalendarFilter, string, Record<string, string[]>]>)('%s + "%s" shows %j', (filter, search, shown) => {
    const narrowed = narrowDays(byDate, days, filter, search);
    expect(Object.fromEntries([...narrowed].map(([date, list]) => [date, list.map((r) => r.id)]))).toEqual(shown);
  });

  it('hands over the day groups themselves when nothing narrows them', () => {
    expect(narrowDays(byDate, days, 'all', '  ').get('2026-12-01')).toBe(byDate.get('2026-12-01'));
  });
});

describe('calendarStatusBadge', () => {
  it.each([
    ['saved', '2026-12-11', 'Due Today'],
    ['saved', TODAY, 'Due Today'],
    ['saved', '2026-12-15', 'Post-Dated'],
    ['printed', '2026-12-11', 'Printed'],
    ['cleared', '2026-12-11', 'Cleared'],
    ['cancelled', '2026-12-11', 'Cancelled'],
  ] as const)('%s on %s reads %s', (status, date, label) => {
    expect(calendarStatusBadge(rec({ status, date }), TODAY).label).toBe(label);
  });
});

describe('texts', () => {
  it.each([
    ['2026-12-14', 'Monday, December 14, 2026'],
    ['2027-02-28', 'Sunday, February 28, 2027'],
    ['not a date', 'not a date'],
  ])('longDate(%s) is %s', (text, long) => {
    expect(longDate(text)).toBe(long);
  });

  it.each([
    [0, '0 Cheques'],
    [1, '1 Cheque'],
    [2, '2 Cheques'],
  ])('chequeCountText(%i)', (n, text) => {
    expect(chequeCountText(n)).toBe(text);
  });
});
