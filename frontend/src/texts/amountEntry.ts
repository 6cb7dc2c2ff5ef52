import { MAX_WORDED_RUPEES } from './words';

export type AmountEntry = { accepted: true; amount: number | null } | { accepted: false };

// Digits, at most one point, at most two decimals: never a sign, a blank or a comma.
const ENTRY = /^[0-9]*(\.[0-9]{0,2})?$/;

const MAX_RUPEE_DIGITS = {
  western: String(MAX_WORDED_RUPEES.western).length,
  indian: String(MAX_WORDED_RUPEES.indian).length,
};

/**
 * The editor's rule for a typed amount. A refused text must leave the box as
 * it was. Rupees the words cannot say on the given scale are refused, so a
 * cheque never carries figures without words.
 */
export function parseAmountEntry(text: string, scale: string = 'western'): AmountEntry {
  if (text === '') return { accepted: true, amount: null };
  if (!ENTRY.test(text)) return { accepted: false };
  const rupeeDigits = text.split('.')[0].replace(/^0+/, '');
  // The largest wordable amounts are all nines, so a digit count decides.
  if (rupeeDigits.length > (scale === 'indian' ? MAX_RUPEE_DIGITS.indian : MAX_RUPEE_DIGITS.western)) {
    return { accepted: false };
  }
  if (!/[0-9]/.test(text)) return { accepted: true, amount: null };
  return { accepted: true, amount: Number(text) };
}
