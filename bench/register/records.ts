// A register of many records as a busy office might keep: dates a year either side of today,
// mostly saved and printed, a few hundred payees, every bank template, newest first.
import type { ChequeRecord, ChequeType, RecordStatus } from '../../frontend/src/model';
import { amountToWords } from '../../frontend/src/texts';

const PAYEES = [
  'Ceylon Electricity Board', 'Sri Lanka Telecom PLC', 'National Water Supply & Drainage Board',
  'Keells Super', 'Cargills (Ceylon) PLC', 'Abans PLC', 'Dialog Axiata PLC', 'Hayleys Fabric',
  'John Keells Holdings', 'Softlogic Holdings', 'Asiri Hospital', 'Royal College Welfare Society',
];
const BANKS = [
  'Standard Sri Lanka CTS (180mm × 90mm)', 'Bank of Ceylon', "People's Bank", 'Commercial Bank',
  'Hatton National Bank', 'Sampath Bank', 'Seylan Bank', 'Nations Trust Bank',
];
const STATUSES: RecordStatus[] = ['saved', 'saved', 'saved', 'saved', 'printed', 'printed', 'printed', 'printed', 'cleared', 'cancelled'];
const TYPES: ChequeType[] = ['account_payee', 'account_payee', 'crossed', 'not_crossed'];

function lcg(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

function isoDay(d: Date): string {
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

export function makeRecords(count: number, today = new Date()): ChequeRecord[] {
  const random = lcg(12);
  const pick = <T,>(list: readonly T[]) => list[Math.floor(random() * list.length)];
  const created = today.getTime();
  const records: ChequeRecord[] = [];
  for (let i = 0; i < count; i++) {
    const date = new Date(today);
    date.setDate(date.getDate() + Math.floor(random() * 731) - 365);
    const amount = Math.round(random() * 2_500_000 * 100) / 100;
    const status = pick(STATUSES);
    const createdAt = new Date(created - i * 3_600_000).toISOString();
    records.push({
      id: `rec-${created - i * 3_600_000}`,
      chequeNumber: String(100000 + i),
      bankId: 'sri-lanka-cts-standard',
      bankName: pick(BANKS),
      chequeType: pick(TYPES),
      date: isoDay(date),
      payee: `${pick(PAYEES)} ${1 + Math.floor(random() * 40)}`,
      amount,
      amountInWords: amountToWords(amount),
      status,
      createdAt,
      ...(status === 'saved' ? {} : { printedAt: createdAt }),
    });
  }
  return records;
}
