// The template settings' rules: how an entry becomes a stored value, what a
// picture choice does to the bank name, what Save copies into the calibration
// and what a create request holds. Pure: the dialog only calls these.
import { BANK_BACKGROUNDS } from '../model';
import type { BankBackground, ChequeTemplate, FieldKey, PrinterCalibration, TemplateField } from '../model';

export type SettingsTab = 'dimensions' | 'date' | 'fields' | 'printer';

/** Create-dialog choice for a template without a leaf picture. */
export const CUSTOM_BANK_ID = 'custom';

export const NO_PICTURE_LABEL = 'None (Simulated CTS Paper Leaf)';
export const CUSTOM_BANK_LABEL = 'Custom Blank Cheque (No Image)';
export const CUSTOM_TEMPLATE_NAME = 'Custom Cheque';

/** "SRI LANKA (CTS) (CTS.jpeg)": the listed file name, which need not match the served path. */
export const backgroundLabel = (row: BankBackground) => `${row.templateName} (${row.fileName})`;

export const templateOptionLabel = (template: ChequeTemplate) =>
  template.isCustom ? `${template.name} ★` : template.name;

export const sizeTabLabel = (template: ChequeTemplate) => `Size (${template.width}×${template.height}mm)`;

/** "+0 mm", "+1.5 mm", "-2 mm". */
export const shiftLabel = (mm: number) => `${mm >= 0 ? '+' : ''}${mm === 0 ? 0 : mm} mm`;

export const oneDecimalMm = (mm: number) => `${Number(mm).toFixed(1)} mm`;

type NumberKey = 'x' | 'y' | 'fontSize' | 'maxWidth';

export interface NumberEntry {
  label: string;
  key: NumberKey;
  step: number;
  fallback: number;
}

export interface FieldCard {
  title: string;
  field: FieldKey;
  entries: NumberEntry[];
}

const x: NumberEntry = { label: 'X (mm)', key: 'x', step: 0.5, fallback: 0 };
const y: NumberEntry = { label: 'Y (mm)', key: 'y', step: 0.5, fallback: 0 };
const font = (fallback: number): NumberEntry => ({ label: 'Font (pt)', key: 'fontSize', step: 0.5, fallback });

export const FIELD_CARDS: readonly FieldCard[] = [
  { title: 'Payee Name', field: 'payee', entries: [x, y, font(11.5)] },
  {
    title: 'Amount In Words',
    field: 'amountInWords',
    entries: [x, y, { label: 'Max Width', key: 'maxWidth', step: 1, fallback: 105 }, font(10.5)],
  },
  { title: 'Amount in Numbers', field: 'amount', entries: [x, y, font(12.5)] },
  { title: 'Crossing Lines (A/C Payee)', field: 'crossing', entries: [x, y, font(10)] },
];

// Digits with at most one point, as typed: "1,5", "1e3" and "0x10" are no numbers here, whatever
// a web engine's own number parsing would make of them.
const DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)$/;

/**
 * The stored value of a number entry. Empty, unreadable and zero take the
 * fallback. Positions keep negative values (a field may start left of or above
 * the leaf), but a size or wrap width below zero would draw nothing sensible
 * on screen or paper, so it takes the fallback too.
 */
export function entryValue(text: string, entry: Pick<NumberEntry, 'key' | 'fallback'>): number {
  const trimmed = text.trim();
  const value = DECIMAL.test(trimmed) ? Number(trimmed) : NaN;
  if (!Number.isFinite(value) || value === 0) return entry.fallback;
  if (value < 0 && (entry.key === 'fontSize' || entry.key === 'maxWidth')) return entry.fallback;
  return value;
}

/** The entry's value moved one step by the arrow keys, without the float dust of 0.1 + 0.2. */
export function steppedValue(value: number, step: number, direction: 1 | -1): number {
  return Math.round((value + direction * step) * 1e6) / 1e6;
}

/** Said where the template's sizes and positions are edited. */
export const SESSION_ONLY_NOTE =
  'Sizes and positions saved here last until Vantrel is next started, when the standard CTS layout returns. ' +
  'To move the print for good, use the shifts under Printer Calibration: they are kept.';

/** A new working copy with one value of one placement changed; the original is left alone. */
export function withFieldValue(
  template: ChequeTemplate,
  field: FieldKey,
  key: keyof TemplateField,
  value: number,
): ChequeTemplate {
  return { ...template, fields: { ...template.fields, [field]: { ...template.fields[field], [key]: value } } };
}

/**
 * A picture choice. A catalogue picture names the bank when the template has
 * no bank name yet; "None" ("") only clears the picture.
 */
export function withBackground(template: ChequeTemplate, bgImage: string): ChequeTemplate {
  const row = bgImage ? BANK_BACKGROUNDS.find((r) => r.bgImageUrl === bgImage) : undefined;
  const bankName = row && !template.bankName ? row.bankName : template.bankName;
  return { ...template, bgImage, bankName };
}

/**
 * The calibration after Save: the main preview takes the saved template's
 * date boxes and figures; the crossing, payee and words are not copied.
 */
export function calibrationAfterSave(calibration: PrinterCalibration, template: ChequeTemplate): PrinterCalibration {
  return {
    ...calibration,
    dateBoxWidth: template.dateBoxPitch,
    dateStartX: template.fields.date.x,
    dateStartY: template.fields.date.y,
    amountX: template.fields.amount.x,
    amountY: template.fields.amount.y,
  };
}

export interface CreateRequest {
  name: string;
  bankName: string;
  bgImage: string;
}

/** What "Create Template" asks for: a name of blanks falls back to the row's name. */
export function createRequest(bankId: string, typedName: string): CreateRequest {
  const row = BANK_BACKGROUNDS.find((r) => r.id === bankId);
  const name = typedName.trim() || row?.templateName || CUSTOM_TEMPLATE_NAME;
  return { name, bankName: row ? row.bankName : name, bgImage: row ? row.bgImageUrl : '' };
}

/** The name the create dialog proposes for a choice; `custom` keeps what was typed. */
export function nameForChoice(bankId: string, currentName: string): string {
  return BANK_BACKGROUNDS.find((r) => r.id === bankId)?.templateName ?? currentName;
}
