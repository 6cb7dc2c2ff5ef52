import { MAIN_PREVIEW_POSITIONS, STANDARD_LAYOUT as STD } from '../paper/standardLayout';
import type { BankBackground, ChequeTemplate, PrinterCalibration } from './types';

function deepFreeze<T>(value: T): T {
  if (value !== null && typeof value === 'object') {
    for (const inner of Object.values(value)) deepFreeze(inner);
    Object.freeze(value);
  }
  return value;
}

export const STANDARD_TEMPLATE_ID = 'sri-lanka-cts-standard';

const ARIAL = 'Arial, sans-serif';

// Frozen so that a caller who forgets to copy fails loudly instead of
// changing the built-in layout for everyone.
export const STANDARD_TEMPLATE: ChequeTemplate = deepFreeze({
  id: STANDARD_TEMPLATE_ID,
  name: 'Standard Sri Lanka CTS (180mm × 90mm)',
  bankName: 'SRILANKA',
  width: STD.width,
  height: STD.height,
  dateBoxPitch: STD.dateBoxPitch,
  skipPreprintedYear: true,
  bgImage: '/bank-templates/CTS.jpeg',
  fields: {
    date: { ...STD.date, fontFamily: 'Courier New, monospace', fontWeight: 'bold', alignment: 'center' },
    payee: { ...STD.payee, fontFamily: ARIAL, fontWeight: 'bold', alignment: 'left' },
    amountInWords: { ...STD.amountInWords, fontFamily: ARIAL, fontWeight: 'bold', alignment: 'left' },
    amount: { ...STD.amount, fontFamily: ARIAL, fontWeight: 'bold', alignment: 'left' },
    crossing: { ...STD.crossing, fontFamily: ARIAL, fontWeight: 'bold', alignment: 'left' },
  },
});

/** What the store falls back to whenever no usable template list exists. */
export const BUILT_IN_TEMPLATES: readonly ChequeTemplate[] = Object.freeze([STANDARD_TEMPLATE]);

/** Old per-bank layouts: dropped from a stored list and refused as the stored active id. */
export const RETIRED_TEMPLATE_IDS: readonly string[] = Object.freeze([
  'bank-of-ceylon-boc',
  'commercial-bank-sri-lanka',
  'sampath-bank-sri-lanka',
  'hatton-national-bank-hnb',
  'standard-1-3-a4',
]);

function leaf(id: string, bankName: string, templateName: string, fileName: string, urlName = fileName): BankBackground {
  return { id, bankName, templateName, fileName, bgImageUrl: `/bank-templates/${urlName}` };
}

// Order matters: the settings lists show it and the picture guess takes the first match.
export const BANK_BACKGROUNDS: readonly BankBackground[] = deepFreeze([
  leaf('CTS', 'SRI LANKA', 'SRI LANKA (CTS)', 'CTS.jpeg'),
  leaf('boc', 'Bank of Ceylon', 'Bank of Ceylon (BOC)', 'BOC.jpeg'),
  leaf('sampath', 'Sampath Bank', 'Sampath Bank', 'sampath.jpeg'),
  leaf('hnb', 'Hatton National Bank', 'Hatton National Bank (HNB)', 'HNB.jpeg'),
  leaf('peoples', "People's Bank", "People's Bank", 'PEOPLES BANK.jpeg'),
  leaf('seylan', 'Seylan Bank', 'Seylan Bank', 'seylan.jpeg'),
  // The listed file name has a blank where the served path has a hyphen; both are served.
  leaf('commercial', 'Commercial Bank of Ceylon', 'Commercial Bank of Ceylon', 'commercial bank .jpeg', 'commercial-bank.jpeg'),
  leaf('amana', 'Amāna Bank', 'Amāna Bank', 'Amana.jpeg'),
  leaf('cargills', 'Cargills Bank', 'Cargills Bank', 'CargillsBank.jpeg'),
  leaf('dfcc', 'DFCC Bank', 'DFCC Bank', 'DFCC.jpeg'),
  leaf('hsbc', 'HSBC Sri Lanka', 'HSBC Sri Lanka', 'HSBC.jpeg'),
  leaf('ndb', 'NDB Bank', 'NDB Bank', 'NDB.jpeg'),
  leaf('ntb', 'Nations Trust Bank', 'Nations Trust Bank (NTB)', 'Nation Trust.jpeg'),
  leaf('panasia', 'Pan Asia Bank', 'Pan Asia Bank', 'PAN ASIA.jpeg'),
  leaf('public', 'Public Bank', 'Public Bank', 'PUBLIC BANK.jpeg'),
  leaf('standard-chartered', 'Standard Chartered', 'Standard Chartered', 'Standard Chartered.jpeg'),
  leaf('union', 'Union Bank', 'Union Bank', 'UNION.jpeg'),
  leaf('citibank', 'Citibank', 'Citibank', 'CITIBANK.jpeg'),
]);

export const DEFAULT_CALIBRATION: PrinterCalibration = deepFreeze({
  horizontalOffset: 0,
  verticalOffset: 0,
  numberingScale: 'western',
  skipPreprintedYear: true,
  fontSizeScale: 1,
  addStarProtection: true,
  selectedPrinter: '',
  feedOrientation: 'landscape',
  feedStyle: 'date-first',
  trayAlignment: 'center',
  ...MAIN_PREVIEW_POSITIONS,
});

export const DEFAULT_PAYEES: readonly string[] = Object.freeze([
  'Ceylon Electricity Board',
  'Sri Lanka Telecom',
  'National Water Supply',
]);

export const MAX_SAVED_PAYEES = 30;

/** Local-storage keys of the five stored values. */
export const STORAGE_KEYS = Object.freeze({
  templates: 'cheque_desktop_templates',
  activeTemplate: 'cheque_desktop_active_template',
  calibration: 'cheque_desktop_calibration',
  payees: 'cheque_desktop_payees',
  records: 'cheque_desktop_records',
} as const);

export type StorageKey = (typeof STORAGE_KEYS)[keyof typeof STORAGE_KEYS];

/** An unreadable stored value is kept under its key with this suffix before it is replaced. */
export const BACKUP_SUFFIX = '_backup';

/** Ids of new records and templates: prefix + creation time in milliseconds. */
export const RECORD_ID_PREFIX = 'rec-';
export const TEMPLATE_ID_PREFIX = 'custom-';
