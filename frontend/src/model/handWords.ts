// Words typed by hand against the amount's own words: a bank reads the words first, so words that
// no longer follow the figures are shown beside them and printed only once the user confirms.
import { amountToWords, formatAmount } from '../texts';
import type { ChequeData } from './types';

export interface WordsMismatch {
  /** The words as they stand in the form, as they would print. */
  typed: string;
  /** The amount's own words on the scale in use ("" past the words' range). */
  own: string;
  /** The figures as printed, without stars. */
  figures: string;
}

/**
 * Whether two texts are the same words: spaces at the ends and runs of spaces between words do
 * not count, as nobody reads them on the leaf, so a stray blank after the amount's own words
 * keeps them the amount's own.
 */
export function sameWords(a: string | null | undefined, b: string | null | undefined): boolean {
  return wordsAsRead(a) === wordsAsRead(b);
}

const wordsAsRead = (text: string | null | undefined) => String(text ?? '').trim().replace(/ {2,}/g, ' ');

/**
 * How the form's words differ from the amount's own words, or undefined when they are the same, or
 * when there is no amount or no words (the refusal to print says that).
 */
export function wordsMismatch(
  cheque: Pick<ChequeData, 'amount' | 'amountInWords'>,
  numberingScale: string | undefined,
): WordsMismatch | undefined {
  if (cheque.amount === null || cheque.amount === undefined) return undefined;
  const typed = cheque.amountInWords ?? '';
  if (typed.trim() === '') return undefined;
  const own = amountToWords(cheque.amount, numberingScale);
  return sameWords(typed, own) ? undefined : { typed, own, figures: formatAmount(cheque.amount) };
}

/**
 * The words mode after the words were edited to `typed`: an edit that leaves them equal to the
 * amount's own words keeps (or brings back) the automatic mode, so the words go on following the
 * amount; any other edit means they were typed by hand.
 */
export function isManualAfterEdit(typed: string, amount: number | null | undefined, numberingScale: string | undefined): boolean {
  return amount === null || amount === undefined || !sameWords(typed, amountToWords(amount, numberingScale));
}

/**
 * Whether a stored cheque's words were typed by hand: they are not the amount's own words, so they
 * must stay as they were stored rather than follow the amount.
 */
export function hasHandWords(cheque: Pick<ChequeData, 'amount' | 'amountInWords'>, numberingScale: string | undefined): boolean {
  return isManualAfterEdit(cheque.amountInWords ?? '', cheque.amount, numberingScale);
}
