import { describe, expect, test } from 'vitest';
import { printedAlready } from './chequeOps';
import type { ChequeData, ChequeRecord } from './types';

const RECORD: ChequeRecord = {
  id: 'rec-1', bankId: 'std', bankName: 'Standard', chequeType: 'account_payee', date: '2026-06-15', payee: 'Alpha Traders',
  amount: 1000, amountInWords: 'One Thousand Rupees and Zero Cents Only', status: 'printed',
  createdAt: '2026-06-15T04:30:00.000Z', printedAt: '2026-06-15T04:30:00.000Z', printer: 'Office Laser',
};
const FORM: ChequeData = {
  id: 'rec-1', bankId: 'std', chequeType: 'account_payee', date: '2026-06-15', payee: 'Alpha Traders', amount: 1000,
  amountInWords: 'One Thousand Rupees and Zero Cents Only',
};

// A second leaf is asked for only when the form is the printed record's cheque as it went out.
describe('printedAlready', () => {
  test.each<[string, ChequeRecord, ChequeData, boolean]>([
    ['the printed cheque, unchanged', RECORD, FORM, true],
    ['only spaces at the ends of the words differ', RECORD, { ...FORM, amountInWords: `${FORM.amountInWords} ` }, true],
    ['the payee changed: another cheque', RECORD, { ...FORM, payee: 'Beta Holdings' }, false],
    ['the amount changed: another cheque', RECORD, { ...FORM, amount: 1001 }, false],
    ['another bank', RECORD, { ...FORM, bankId: 'other' }, false],
    ['a saved record has not printed', { ...RECORD, status: 'saved' }, FORM, false],
    ['a cleared record is no longer the printed one', { ...RECORD, status: 'cleared' }, FORM, false],
    ['an unbound form', RECORD, { ...FORM, id: undefined }, false],
  ])('%s', (_name, record, form, asks) => {
    expect(printedAlready([record], form)).toBe(asks ? record : undefined);
  });
});
