import { describe, expect, it, vi } from 'vitest';
import {
  categoryLists,
  emptyStateText,
  filterRecords,
  filterSorted,
  parseSortValue,
  searchRecords,
  sortRecords,
  statusBadge,
  totalAmount,
  type SortChoice,
} from './registerLogic';
import { rec } from './testing/records';
import type { ChequeRecord } from '../model';

const TODAY = '2026-12-14';

describe('statusBadge', () => {
  it.each([
    // status, date, today, label
    ['saved', '2026-12-14', TODAY, 'Due Today'],
    ['saved', '2026-12-13', TODAY, 'Overdue'],
    ['saved', '2025-01-01', TODAY, 'Overdue'],
    ['saved', '', TODAY, 'Overdue'],
    ['saved', '2026-12-15', TODAY, 'Post-Dated (1d)'],
    ['saved', '2026-12-21', TODAY, 'Post-Dated (7d)'],
    ['saved', '2026-02-01', '2026-01-31', 'Post-Dated (1d)'],
    ['saved', '2027-01-01', '2026-12-31', 'Post-Dated (1d)'],
    ['saved', '2028-03-01', '2028-02-28', 'Post-Dated (2d)'],
    ['saved', '2027-12-14', TODAY, 'Post-Dated (365d)'],
    ['printed', '2026-12-13', TODAY, 'Printed'],
    ['printed', '2026-12-20', TODAY, 'Printed'],
    ['cleared', '2026-12-13', TODAY, 'Cleared'],
    ['cleared', '', TODAY, 'Cleared'],
    ['cancelled', '2026-12-13', TODAY, 'Cancelled'],
    ['cancelled', '2026-12-14', TODAY, 'Cancelled'],
  ] as const)('%s dated "%s" on %s reads %s', (status, date, today, label) => {
    expect(statusBadge(rec({ status, date }), today).label).toBe(label);
  });
});

describe('categoryLists', () => {
  it('counts yesterday and an empty date as due, tomorrow as post-dated, and only saved ones', () => {
    const records = [
      rec({ payee: 'today', date: '2026-12-14' }),
      rec({ payee: 'yesterday', date: '2026-12-13' }),
      rec({ payee: 'tomorrow', date: '2026-12-15' }),
      rec({ payee: 'undated', date: '' }),
      rec({ payee: 'printed', status: 'printed', date: '2026-12-01' }),
      rec({ payee: 'cleared', status: 'cleared', date: '2026-12-01' }),
      rec({ payee: 'cancelled', status: 'cancelled', date: '2026-12-01' }),
    ];
    const lists = categoryLists(records, TODAY);
    const payees = (list: ChequeRecord[]) => list.map((r) => r.payee);
    expect(payees(lists.due)).toEqual(['today', 'yesterday', 'undated']);
    expect(payees(lists.postdated)).toEqual(['tomorrow']);
    expect(payees(lists.printed)).toEqual(['printed']);
    expect(payees(lists.saved)).toEqual(['today', 'yesterday', 'tomorrow', 'undated']);
  });
});

describe('searchRecords', () => {
  const records = [
    rec({ id: 'a', payee: 'Ceb Colombo', bankName: 'Bank X', amount: 12.5, date: '2026-12-01' }),
    rec({ id: 'b', payee: 'Other', bankName: 'Ceylon CEB Branch', amount: 1234, date: '2026-11-30', chequeNumber: '000123' }),
    rec({ id: 'c', payee: 'Third', bankName: 'Sampath', amount: 100, date: '2027-01-05', chequeNumber: '' }),
    rec({ id: 'd', payee: 'No amount', bankName: 'Seylan', amount: undefined, date: '2026-10-10' }),
  ];
  it.each([
    ['CEB', ['a', 'b']],
    ['12.5', ['a']],
    ['12.50', []],
    ['1,234', []],
    ['1234', ['b']],
    ['2026-12', ['a']],
    ['000123', ['b']],
    ['  sampath ', ['c']],
    ['   ', ['a', 'b', 'c', 'd']],
    ['', ['a', 'b', 'c', 'd']],
    // A missing amount or cheque number must not become searchable words.
    ['null', []],
    ['undefined', []],
    ['nan', []],
  ])('"%s" keeps %j', (search, ids) => {
    expect(searchRecords(records, search).map((r) => r.id)).toEqual(ids);
  });
});

describe('searchRecords over records that change', () => {
  it('finds an updated copy of a record by its new texts only, after its old one was searched', () => {
    const before = rec({ id: 'u', payee: 'Old Name', amount: 10 });
    expect(searchRecords([before], 'old').map((r) => r.id)).toEqual(['u']);
    const after = { ...before, payee: 'New Name', amount: 20 };
    expect(searchRecords([after], 'old')).toEqual([]);
    expect(searchRecords([after], 'new').map((r) => r.id)).toEqual(['u']);
    expect(searchRecords([after], '20').map((r) => r.id)).toEqual(['u']);
  });

  it('passes over stored elements that are not records', () => {
    const odd = [5, 'text', rec({ id: 'ok', payee: 'Ceb' })] as unknown as ChequeRecord[];
    expect(searchRecords(odd, 'ceb').map((r) => r.id)).toEqual(['ok']);
  });
});

describe('sortRecords', () => {
  // Stored order r1..r6, with ties on every key.
  const records = [
    rec({ id: 'r1', date: '2026-12-10', amount: 500, payee: 'b' }),
    rec({ id: 'r2', date: '2026-12-01', amount: 100, payee: 'a' }),
    rec({ id: 'r3', date: '2026-12-10', amount: 100, payee: 'c' }),
    rec({ id: 'r4', date: '', amount: 500, payee: 'a' }),
    rec({ id: 'r5', date: '2026-12-01', amount: 900, payee: 'd' }),
    rec({ id: 'r6', date: '2026-12-01', amount: undefined, payee: 'e' }),
  ];
  it.each([
    ['date-desc', ['r1', 'r3', 'r2', 'r5', 'r6', 'r4']],
    ['date-asc', ['r4', 'r2', 'r5', 'r6', 'r1', 'r3']],
    ['amount-desc', ['r5', 'r1', 'r4', 'r2', 'r3', 'r6']],
    ['amount-asc', ['r6', 'r2', 'r3', 'r1', 'r4', 'r5']],
    ['payee-asc', ['r2', 'r4', 'r1', 'r3', 'r5', 'r6']],
  ])('%s orders %j, ties in stored order', (value, ids) => {
    const sorted = sortRecords(records, parseSortValue(value));
    expect(sorted.map((r) => r.id)).toEqual(ids);
  });

  it('orders payees as English text on a machine whose own locale collates otherwise', () => {
    // A Swedish machine puts "Ä" after "Z"; the page is English and keeps it with "A".
    const compare = String.prototype.localeCompare;
    vi.spyOn(String.prototype, 'localeCompare').mockImplementation(function (this: string, that, locales, options) {
      return compare.call(this, that, locales ?? 'sv', options);
    });
    const payees = [rec({ id: 'z', payee: 'Zenith Traders' }), rec({ id: 'a', payee: 'Ärla Stores' })];
    expect(sortRecords(payees, parseSortValue('payee-asc')).map((r) => r.id)).toEqual(['a', 'z']);
  });

  it.each(['all', 'due', 'postdated', 'printed', 'saved'] as const)(
    'sorting the whole register, then keeping the %s tab, lists what sorting that tab would',
    (filter) => {
      const mixed = records.map((r, i) => ({ ...r, status: i % 3 === 0 ? ('printed' as const) : ('saved' as const) }));
      const lists = categoryLists(mixed, '2026-12-05');
      for (const value of ['date-desc', 'amount-asc', 'payee-asc']) {
        const sort = parseSortValue(value);
        const ids = (list: readonly ChequeRecord[]) => list.map((r) => r.id);
        expect(ids(filterSorted(sortRecords(mixed, sort), mixed, lists, filter))).toEqual(
          ids(sortRecords(filterRecords(mixed, lists, filter), sort)),
        );
      }
    },
  );

  it('leaves the given list untouched', () => {
    const before = records.map((r) => r.id);
    sortRecords(records, { key: 'amount', direction: 'desc' });
    expect(records.map((r) => r.id)).toEqual(before);
  });
});

describe('parseSortValue', () => {
  it.each([
    ['date-desc', { key: 'date', direction: 'desc' }],
    ['amount-asc', { key: 'amount', direction: 'asc' }],
    ['payee-asc', { key: 'payee', direction: 'asc' }],
    ['colour-asc', { key: 'date', direction: 'desc' }],
    ['date', { key: 'date', direction: 'desc' }],
  ] as Array<[string, SortChoice]>)('%s', (value, choice) => {
    expect(parseSortValue(value)).toEqual(choice);
  });
});

describe('totalAmount', () => {
  it('adds amounts, a record without one counting 0', () => {
    expect(totalAmount([])).toBe(0);
    expect(totalAmount([rec({ amount: 1000.75 }), rec({ amount: undefined }), rec({ amount: 500.5 })])).toBeCloseTo(1501.25);
  });
});

describe('emptyStateText', () => {
  it.each([
    ['', "No cheques in this category yet. Use 'Save Cheque' on the form or print a cheque to record it here."],
    ['  ', 'No records match your search "  ". Try a different keyword.'],
    ['ceb', 'No records match your search "ceb". Try a different keyword.'],
  ])('for "%s"', (search, text) => {
    expect(emptyStateText(search)).toBe(text);
  });
});
