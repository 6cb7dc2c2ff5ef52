import type { ChequeRecord } from './types';

const pad = (n: number, width: number) => String(n).padStart(width, '0');

/** Today as the machine's local calendar date, YYYY-MM-DD (not the UTC date). */
export function todayDate(now: Date = new Date()): string {
  return `${pad(now.getFullYear(), 4)}-${pad(now.getMonth() + 1, 2)}-${pad(now.getDate(), 2)}`;
}

// Dates compare as text, which orders ISO dates correctly; an empty date sorts
// first and so counts as due.
export function isDue(record: Pick<ChequeRecord, 'status' | 'date'>, today: string): boolean {
  return record.status === 'saved' && String(record.date ?? '') <= today;
}

export function isPostDated(record: Pick<ChequeRecord, 'status' | 'date'>, today: string): boolean {
  return record.status === 'saved' && String(record.date ?? '') > today;
}

export function dueCount(records: readonly Pick<ChequeRecord, 'status' | 'date'>[], today: string): number {
  return records.filter((record) => isDue(record, today)).length;
}
