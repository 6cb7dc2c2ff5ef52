import { MAX_WORDED_RUPEES } from './words';

export type AmountEntry = { accepted: true; amount: number | null } | { accepted: false };

// Digits, at most one point, at most two decimals: never a sign, a blank or a comma.
const ENTRY = /^[0-9]*(\.[0-9]{0,2})?$/;

const MAX_RUPEE_DIGITS = {
  western: String(MAX_WORDED_RUPEES.western).length,
  indian: String(MAX_WORDED_RUPEES.indian).length,
};

/** The amount a text of the entry's form reads as (null for none), undefined for any other text; no limit. */
export function amountOfText(text: string): number | null | undefined {
  if (text === '') return null;
  if (!ENTRY.test(text)) return undefined;
  return /[0-9]/.test(text) ? Number(text) : null;
}

const rupeeDigits = (text: string) => text.split('.')[0].replace(/^0+/, '').length;

/**
 * The editor's rule for a typed amount. A refused text must leave the box as
 * it was. Rupees the words cannot say on the given scale are refused, so a
 * typed cheque never carries figures without words; an amount already past
 * them (a stored one, or one from the other scale) can still be cut down:
 * an edit that shortens `previous`, the box's text before it, and adds no
 * rupee digit is taken.
 */
export function parseAmountEntry(text: string, scale: string = 'western', previous?: string): AmountEntry {
  const amount = amountOfText(text);
  if (amount === undefined) return { accepted: false };
  // The largest wordable amounts are all nines, so a digit count decides.
  const overCap = rupeeDigits(text) > (scale === 'indian' ? MAX_RUPEE_DIGITS.indian : MAX_RUPEE_DIGITS.western);
  const cutDown = previous !== undefined && text.length < previous.length && rupeeDigits(text) <= rupeeDigits(previous);
  if (overCap && !cutDown) return { accepted: false };
  return { accepted: true, amount };
}
