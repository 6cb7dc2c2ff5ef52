import { STANDARD_LAYOUT as STD } from '../paper/standardLayout';
import { BANK_BACKGROUNDS, BUILT_IN_TEMPLATES, STANDARD_TEMPLATE } from './constants';
import type { BankBackground, ChequeTemplate, FieldKey, TemplateField, TemplateFields } from './types';

export const FIELD_KEYS: readonly FieldKey[] = Object.freeze(['date', 'payee', 'amountInWords', 'amount', 'crossing']);

export function cloneTemplate(template: ChequeTemplate): ChequeTemplate {
  return structuredClone(template);
}

export function builtInTemplates(): ChequeTemplate[] {
  return BUILT_IN_TEMPLATES.map(cloneTemplate);
}

export function builtInTemplateById(id: unknown): ChequeTemplate | undefined {
  return BUILT_IN_TEMPLATES.find((template) => template.id === id);
}

/**
 * The template the workspace shows: the one with the active id, else the
 * list's first (a stale id stays in place until another is chosen).
 */
export function activeTemplate(templates: readonly ChequeTemplate[], activeTemplateId: string): ChequeTemplate {
  return templates.find((template) => template.id === activeTemplateId) ?? templates[0] ?? STANDARD_TEMPLATE;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/**
 * A leaf picture for a template that has none: the first catalogue row whose
 * bank name contains the template's bank name, whose template name contains
 * its name, or whose id its id contains, ignoring letter case.
 */
export function guessBackground(template: { id?: unknown; name?: unknown; bankName?: unknown }): BankBackground | undefined {
  const bankName = text(template.bankName).toLowerCase();
  const name = text(template.name).toLowerCase();
  const id = text(template.id).toLowerCase();
  return BANK_BACKGROUNDS.find(
    (row) =>
      (bankName !== '' && row.bankName.toLowerCase().includes(bankName)) ||
      (name !== '' && row.templateName.toLowerCase().includes(name)) ||
      (id !== '' && id.includes(row.id.toLowerCase())),
  );
}

type FieldGeometry = Partial<TemplateField>;

// Every bank shares one CTS layout, so sizes and positions are set back at
// each load; edits in the settings hold only until then.
// The date keeps its stored size; the crossing also its screen font, which nothing else sets.
const FORCED_FIELDS: Record<FieldKey, FieldGeometry> = {
  date: { x: STD.date.x, y: STD.date.y },
  payee: { ...STD.payee },
  amountInWords: { ...STD.amountInWords },
  amount: { ...STD.amount },
  crossing: { ...STD.crossing, fontFamily: 'Arial, sans-serif', fontWeight: 'bold', alignment: 'left' },
};

const FORCED_TEMPLATE = { width: STD.width, height: STD.height, dateBoxPitch: STD.dateBoxPitch };

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * Rebuilds one stored template over its base (the built-in template of the
 * same id, else the standard one): stored properties win, fields merge key by
 * key, a missing picture is restored or guessed, and the geometry is forced.
 */
export function normaliseTemplate(stored: Record<string, unknown>): ChequeTemplate {
  const sameId = builtInTemplateById(stored.id);
  const base = cloneTemplate(sameId ?? STANDARD_TEMPLATE);
  const storedFields = isPlainObject(stored.fields) ? stored.fields : {};

  const fields: Record<string, unknown> = { ...base.fields };
  for (const [key, value] of Object.entries(storedFields)) {
    if (isPlainObject(value)) fields[key] = value;
  }
  for (const key of FIELD_KEYS) {
    const storedField = isPlainObject(storedFields[key]) ? storedFields[key] : {};
    fields[key] = { ...base.fields[key], ...storedField, ...FORCED_FIELDS[key] };
  }

  const merged = { ...base, ...stored } as ChequeTemplate;
  // Texts the screen and the picture guess read must stay texts.
  for (const key of ['id', 'name', 'bankName'] as const) {
    if (typeof merged[key] !== 'string') merged[key] = base[key];
  }
  const storedImage = text(stored.bgImage);
  merged.bgImage = storedImage || sameId?.bgImage || guessBackground(merged)?.bgImageUrl || '';
  merged.fields = fields as unknown as TemplateFields;
  return { ...merged, ...FORCED_TEMPLATE };
}
