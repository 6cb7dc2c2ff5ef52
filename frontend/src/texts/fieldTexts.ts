import type { ChequeData, PrinterCalibration } from '../model/types';
import { splitDateDigits, type DateBoxes } from './dateDigits';
import { formatAmount } from './figures';
import { applyStarProtection } from './stars';

/** The two calibration flags the printed texts depend on; each counts as on when absent. */
export type TextFlags = Partial<Pick<PrinterCalibration, 'addStarProtection' | 'skipPreprintedYear'>>;

export function starFlag(flags: TextFlags | null | undefined): boolean {
  return flags?.addStarProtection !== false;
}

export function skipYearFlag(flags: TextFlags | null | undefined): boolean {
  return flags?.skipPreprintedYear !== false;
}

/** The four texts that both the on-screen preview and the printed page show; "" means left blank. */
export interface ChequeFieldTexts {
  dateBoxes: DateBoxes;
  payee: string;
  amountInWords: string;
  amount: string;
}

export function chequeFieldTexts(
  data: Pick<ChequeData, 'date' | 'payee' | 'amountInWords' | 'amount'>,
  flags: TextFlags | null | undefined,
): ChequeFieldTexts {
  const stars = starFlag(flags);
  return {
    dateBoxes: splitDateDigits(data.date, skipYearFlag(flags)),
    payee: applyStarProtection(data.payee, stars),
    amountInWords: applyStarProtection(data.amountInWords, stars),
    // Only a number prints figures: no amount, or one that is no number, leaves them blank.
    amount: typeof data.amount !== 'number' || Number.isNaN(data.amount) ? '' : applyStarProtection(formatAmount(data.amount), stars),
  };
}
