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
