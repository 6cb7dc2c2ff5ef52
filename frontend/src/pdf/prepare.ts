// The first cheque of a session would otherwise pay for loading the writer, decoding the standard
// fonts' metrics and the first runs of the drawing code. Composing one sample cheque and dropping it
// pays that in advance, while the page has nothing else to do.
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

// Each kind of crossing, several times over: a crossing never drawn would still be slow the first
// time, and the web view's script engine compiles the drawing code for speed only after some runs
// (measured there: after 2 rounds the first real cheque still took 18 ms, after 10 a few ms).
const ROUNDS = 10;

/** `pause` runs between two sample cheques, so the page can give the user's input its turn. */
export async function preparePdfLayer(pause: () => Promise<unknown> = () => Promise.resolve()): Promise<void> {
  for (let round = 0; round < ROUNDS; round++) {
    for (const chequeType of TYPES) {
      await buildChequeJob({ ...SAMPLE, chequeType }, STANDARD_TEMPLATE, DEFAULT_CALIBRATION);
      await pause();
    }
  }
}
