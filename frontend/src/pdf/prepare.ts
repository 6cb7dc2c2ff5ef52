// The first cheque of a session would otherwise pay for decoding the standard fonts' metrics and
// for the first runs of the drawing code. Composing one sample cheque and dropping it pays that
// in advance, while the page has nothing else to do.
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE } from '../model/constants';
import type { ChequeData, ChequeType } from '../model/types';
import { buildChequeJob } from './cheque';

// Every kind of mark a cheque has: date digits, payee, words over two lines, figures, crossing.
const SAMPLE: ChequeData = {
  bankId: STANDARD_TEMPLATE.id,
  chequeType: 'account_payee',
  date: '2026-01-01',
  payee: 'Sample Payee',
  amount: 1234567.89,
  amountInWords: 'Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven Rupees and Eighty Nine Cents Only',
};

const TYPES: readonly ChequeType[] = ['account_payee', 'crossed', 'not_crossed'];

/**
 * Each kind of crossing, twice over: after a single run the script engine has not yet compiled
 * the drawing code for speed, and a crossing never drawn would still be slow the first time.
 */
export async function preparePdfLayer(): Promise<void> {
  for (let round = 0; round < 2; round++) {
    for (const chequeType of TYPES) await buildChequeJob({ ...SAMPLE, chequeType }, STANDARD_TEMPLATE, DEFAULT_CALIBRATION);
  }
}
