// Defensive readers for stored records: the register is loaded from storage without
// validation, so a field may be missing or of another type. Shared with the calendar.

/** A record without a usable amount counts as 0 in every total, search and export. */
export function amountOf(amount: unknown): number {
  return typeof amount === 'number' && Number.isFinite(amount) ? amount : 0;
}

export function textOf(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

/** The shortest decimal that reads back as the amount: 12.5, 100, 0.05 (no grouping). */
export function plainAmountText(amount: unknown): string {
  return String(amountOf(amount));
}

export interface SearchTexts {
  payee: string;
  bankName: string;
  chequeNumber: string;
  amount: string;
  /** As stored, not lower-cased. */
  date: string;
}

// Lower-cased once per record object, not once per keystroke: stored records are never changed
// in place (every operation puts a new record in the old one's place), so an entry never goes stale.
const searchTextCache = new WeakMap<object, SearchTexts>();

type Searchable = { payee?: unknown; bankName?: unknown; chequeNumber?: unknown; amount?: unknown; date?: unknown };

/** A record's texts as the register and calendar searches compare them with the lower-cased needle. */
export function searchTextsOf(record: Searchable): SearchTexts {
  // Stored elements are not validated: one that is not an object is read afresh, never cached.
  const cacheable = typeof record === 'object' && record !== null;
  let texts = cacheable ? searchTextCache.get(record) : undefined;
  if (texts === undefined) {
    const r: Searchable = cacheable ? record : {};
    texts = {
      payee: textOf(r.payee).toLowerCase(),
      bankName: textOf(r.bankName).toLowerCase(),
      chequeNumber: textOf(r.chequeNumber).toLowerCase(),
      amount: plainAmountText(r.amount),
      date: textOf(r.date),
    };
    if (cacheable) searchTextCache.set(record, texts);
  }
  return texts;
}

const DATE_TEXT = /^(\d{4})-(\d{2})-(\d{2})$/;

function dayNumber(dateText: string): number | null {
  const m = DATE_TEXT.exec(dateText);
  if (!m) return null;
  // UTC days: a calendar-day count must not depend on the machine's time zone or DST.
  return Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])) / 86_400_000;
}

/** Whole calendar days from `from` to `to`; null when either is not a date text. */
export function dayDifference(from: string, to: string): number | null {
  const a = dayNumber(from);
  const b = dayNumber(to);
  return a === null || b === null ? null : b - a;
}
