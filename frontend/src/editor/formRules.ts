// Decisions of the cheque editor that do not need React: which saved payees to offer, what the
// amount box shows after the amount changed, and the skip-year checkbox label.
import { amountOfText } from '../texts';

/** Saved names containing the typed payee (trimmed), ignoring case, in their saved order. */
export function matchingPayees(savedPayees: readonly unknown[] | null | undefined, payee: string): string[] {
  const wanted = (payee ?? '').trim().toLowerCase();
  const names = Array.isArray(savedPayees) ? savedPayees : [];
  return names.filter((name): name is string => typeof name === 'string' && name.toLowerCase().includes(wanted));
}

/** The amount's shortest decimal text, as the box shows an amount it did not type itself. */
export function amountText(amount: number | null | undefined): string {
  return amount === null || amount === undefined ? '' : String(amount);
}

/**
 * The box text once the cheque's amount has changed: emptied for no amount, rewritten when it
 * does not read as the amount, and otherwise left as the user typed it ("1.50" stays).
 */
export function syncedAmountText(amount: number | null | undefined, text: string): string {
  if (amount === null || amount === undefined) return '';
  return amountOfText(text) === amount ? text : amountText(amount);
}

/** The two-digit year the leaf still needs printed, "26" while there is no date. */
export function skipYearLabel(date: string): string {
  const year = date ? date.slice(2, 4) : '26';
  return `Skip "20" (Print _ _ ${year})`;
}
