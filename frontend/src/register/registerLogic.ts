// Rules of the register list: badges, category lists, search, sort and the CSV text.
// Pure functions of the records and the register's own today; no React, no DOM.
import type { ChequeRecord } from '../model';
import { isDue, isPostDated } from '../model';
import { chequeWord } from '../model/labels';
import { amountOf, textOf, dayDifference, searchTextsOf } from './recordFields';

export type RegisterFilter = 'all' | 'due' | 'postdated' | 'printed' | 'saved';
export type SortKey = 'date' | 'amount' | 'payee';
export type SortDirection = 'asc' | 'desc';
export interface SortChoice {
  key: SortKey;
  direction: SortDirection;
}

export const SORT_OPTIONS: ReadonlyArray<{ value: string; label: string }> = [
  { value: 'date-desc', label: 'Date (Newest First)' },
  { value: 'date-asc', label: 'Date (Oldest First)' },
  { value: 'amount-desc', label: 'Amount (Highest)' },
  { value: 'amount-asc', label: 'Amount (Lowest)' },
  { value: 'payee-asc', label: 'Payee (A-Z)' },
];

export const INITIAL_SORT: SortChoice = { key: 'date', direction: 'desc' };

/** The select's value is "key-direction"; anything unknown keeps the initial order. */
export function parseSortValue(value: string): SortChoice {
  const [key, direction] = value.split('-');
  const keyOk = key === 'date' || key === 'amount' || key === 'payee';
  const dirOk = direction === 'asc' || direction === 'desc';
  return keyOk && dirOk ? { key, direction } : INITIAL_SORT;
}

export function sortValue(sort: SortChoice): string {
  return `${sort.key}-${sort.direction}`;
}

export type BadgeKind = 'cleared' | 'cancelled' | 'printed' | 'dueToday' | 'overdue' | 'postdated';
export interface Badge {
  kind: BadgeKind;
  label: string;
}

/** The row badge: the status decides first, then the date against the register's today. */
export function statusBadge(record: ChequeRecord, today: string): Badge {
  const status = record.status;
  if (status === 'cleared') return { kind: 'cleared', label: 'Cleared' };
  if (status === 'cancelled') return { kind: 'cancelled', label: 'Cancelled' };
  if (status === 'printed') return { kind: 'printed', label: 'Printed' };
  const date = textOf(record.date);
  if (date === today) return { kind: 'dueToday', label: 'Due Today' };
  if (date < today) return { kind: 'overdue', label: 'Overdue' };
  const days = dayDifference(today, date);
  return { kind: 'postdated', label: days === null ? 'Post-Dated' : `Post-Dated (${days}d)` };
}

export interface CategoryLists {
  due: ChequeRecord[];
  postdated: ChequeRecord[];
  printed: ChequeRecord[];
  saved: ChequeRecord[];
}

export function categoryLists(records: readonly ChequeRecord[], today: string): CategoryLists {
  const lists: CategoryLists = { due: [], postdated: [], printed: [], saved: [] };
  for (const r of records) {
    if (r.status === 'printed') lists.printed.push(r);
    if (r.status === 'saved') lists.saved.push(r);
    if (isDue(r, today)) lists.due.push(r);
    else if (isPostDated(r, today)) lists.postdated.push(r);
  }
  return lists;
}

export function filterRecords(
  records: readonly ChequeRecord[],
  lists: CategoryLists,
  filter: RegisterFilter,
): readonly ChequeRecord[] {
  return filter === 'all' ? records : lists[filter];
}

/** The records of the filter's category, in the order of `sorted` (the register, sorted). */
export function filterSorted(
  sorted: readonly ChequeRecord[],
  records: readonly ChequeRecord[],
  lists: CategoryLists,
  filter: RegisterFilter,
): readonly ChequeRecord[] {
  const kept = filterRecords(records, lists, filter);
  if (kept === records) return sorted;
  const members = new Set(kept);
  return sorted.filter((r) => members.has(r));
}

/** Search by payee, bank, cheque number, the plain amount and the stored date text. */
export function matchesRegisterSearch(record: ChequeRecord, needle: string): boolean {
  const t = searchTextsOf(record);
  return (
    t.payee.includes(needle) ||
    t.bankName.includes(needle) ||
    t.chequeNumber.includes(needle) ||
    t.amount.includes(needle) ||
    t.date.includes(needle)
  );
}

export function searchRecords(records: readonly ChequeRecord[], search: string): readonly ChequeRecord[] {
  const needle = search.trim().toLowerCase();
  if (needle === '') return records;
  return records.filter((r) => matchesRegisterSearch(r, needle));
}

// The page is English (index.html), so payees collate as English text whatever the
// machine's own locale is; the desktop host's web view takes that from the environment.
// One collator for every comparison: building one per comparison dominates a large sort.
const PAGE_COLLATOR = new Intl.Collator('en');

/**
 * Stable in both directions: descending negates the comparison instead of reversing the
 * list, so equal keys keep the register's stored order (newest first) either way.
 * Each record's key is read once, not once per comparison.
 */
export function sortRecords(records: readonly ChequeRecord[], sort: SortChoice): ChequeRecord[] {
  const sign = sort.direction === 'desc' ? -1 : 1;
  if (sort.key === 'amount') {
    const keyed = records.map((record) => ({ record, key: amountOf(record.amount) }));
    keyed.sort((a, b) => sign * (a.key - b.key) || 0);
    return keyed.map((k) => k.record);
  }
  const field = sort.key === 'date' ? 'date' : 'payee';
  const keyed = records.map((record) => ({ record, key: textOf(record[field]) }));
  keyed.sort((a, b) => sign * PAGE_COLLATOR.compare(a.key, b.key) || 0);
  return keyed.map((k) => k.record);
}

export function totalAmount(records: readonly ChequeRecord[]): number {
  let sum = 0;
  for (const r of records) sum += amountOf(r.amount);
  return sum;
}

export function dueStripText(count: number): string {
  return `Attention: You have ${count} ${chequeWord(count)} due today or overdue for deposit!`;
}

export const EMPTY_CATEGORY_TEXT =
  "No cheques in this category yet. Use 'Save Cheque' on the form or print a cheque to record it here.";

/** Any text in the box, blanks included, means the user is searching. */
export function emptyStateText(search: string): string {
  return search.length > 0
    ? `No records match your search "${search}". Try a different keyword.`
    : EMPTY_CATEGORY_TEXT;
}
