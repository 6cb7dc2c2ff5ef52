// A compact record builder for the register and calendar tests.
import type { ChequeRecord } from '../../model';

let seq = 0;

export function rec(fields: Partial<ChequeRecord> & Record<string, unknown> = {}): ChequeRecord {
  seq += 1;
  return {
    id: `rec-${1765700000000 + seq}`,
    bankId: 'sri-lanka-cts-standard',
    bankName: 'Standard Sri Lanka CTS (180mm × 90mm)',
    chequeType: 'account_payee',
    date: '2026-12-14',
    payee: `Payee ${seq}`,
    amount: 1000,
    amountInWords: '',
    status: 'saved',
    createdAt: '2026-12-01T04:30:00.000Z',
    ...fields,
  } as ChequeRecord;
}
