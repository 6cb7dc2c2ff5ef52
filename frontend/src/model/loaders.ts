// Turning the five stored texts into workspace values. Each loader takes the
// stored text (null when the key is missing) and never throws.
import { DEFAULT_CALIBRATION, DEFAULT_PAYEES, RETIRED_TEMPLATE_IDS, STANDARD_TEMPLATE, STANDARD_TEMPLATE_ID } from './constants';
import type { Logger } from './storage';
import { builtInTemplates, cloneTemplate, isPlainObject, normaliseTemplate } from './templates';
import type { ChequeRecord, ChequeTemplate, PrinterCalibration } from './types';

/**
 * A loaded value. `damaged` marks a stored text that the value does not
 * carry over whole (unparsable, of the wrong shape, or with elements
 * dropped): writing the value back would destroy what the user had.
 */
export interface Loaded<T> {
  value: T;
  damaged: boolean;
}

type Parsed = { ok: true; value: unknown } | { ok: false };

function parse(stored: string, what: string, logger: Logger | null): Parsed {
  try {
    return { ok: true, value: JSON.parse(stored) };
  } catch (error) {
    logger?.error(`Stored ${what} could not be parsed`, error);
    return { ok: false };
  }
}

const isRetired = (id: unknown) => typeof id === 'string' && RETIRED_TEMPLATE_IDS.includes(id);

function isUsableTemplate(value: unknown): value is Record<string, unknown> {
  return isPlainObject(value) && typeof value.id === 'string' && value.id !== '';
}

export function loadTemplates(stored: string | null, logger: Logger = console): Loaded<ChequeTemplate[]> {
  const fallback = (damaged: boolean) => ({ value: builtInTemplates(), damaged });
  if (stored === null || stored === '') return fallback(false);
  const parsed = parse(stored, 'templates', logger);
  if (!parsed.ok) return fallback(true);
  if (!Array.isArray(parsed.value)) {
    logger.error('Stored templates are not a list', parsed.value);
    return fallback(true);
  }
  if (parsed.value.length === 0) return fallback(false);

  // One unusable element is dropped on its own; the rest of the list stays.
  const usable = parsed.value.filter(isUsableTemplate);
  const dropped = parsed.value.length - usable.length;
  if (dropped > 0) logger.error(`Dropped ${dropped} unusable stored template(s)`, parsed.value);

  const kept = usable.filter((template) => !isRetired(template.id));
  const withStandard = kept.some((template) => template.id === STANDARD_TEMPLATE_ID)
    ? kept
    : [cloneTemplate(STANDARD_TEMPLATE) as unknown as Record<string, unknown>, ...kept];
  return { value: withStandard.map(normaliseTemplate), damaged: dropped > 0 };
}

/** The active id as plain text; retired or missing ids give the standard template. */
export function loadActiveTemplateId(stored: string | null): string {
  if (stored === null || stored === '' || isRetired(stored)) return STANDARD_TEMPLATE_ID;
  return stored;
}

// The keys a stored calibration may lack and still take the default of; `selectedPrinter` stays absent.
const DEFAULTS = DEFAULT_CALIBRATION;
const CALIBRATION_BASE = {
  horizontalOffset: DEFAULTS.horizontalOffset,
  verticalOffset: DEFAULTS.verticalOffset,
  numberingScale: DEFAULTS.numberingScale,
  skipPreprintedYear: DEFAULTS.skipPreprintedYear,
  fontSizeScale: DEFAULTS.fontSizeScale,
  addStarProtection: DEFAULTS.addStarProtection,
};

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';

/**
 * Stored main-preview positions that older versions wrote as their defaults
 * (and 0 for "unset") are moved to the current defaults at every load.
 */
function migrated(value: unknown, retired: readonly number[], fallback: number): number {
  return isNumber(value) && !retired.includes(value) ? value : fallback;
}

export function loadCalibration(stored: string | null, logger: Logger = console): Loaded<PrinterCalibration> {
  const fallback = (damaged: boolean) => ({ value: { ...DEFAULT_CALIBRATION }, damaged });
  if (stored === null || stored === '') return fallback(false);
  const parsed = parse(stored, 'calibration', logger);
  if (!parsed.ok) return fallback(true);
  const value = parsed.value;
  if (!isPlainObject(value)) {
    logger.error('Stored calibration is not a record', value);
    return fallback(true);
  }
  const calibration = {
    ...CALIBRATION_BASE,
    ...value,
    feedOrientation: DEFAULTS.feedOrientation,
    feedStyle: nonEmptyText(value.feedStyle) ? value.feedStyle : DEFAULTS.feedStyle,
    trayAlignment: nonEmptyText(value.trayAlignment) ? value.trayAlignment : DEFAULTS.trayAlignment,
    // 0 is a real pitch here, unlike the positions below.
    dateBoxWidth: isNumber(value.dateBoxWidth) ? value.dateBoxWidth : DEFAULTS.dateBoxWidth,
    dateStartX: migrated(value.dateStartX, [0, 122.5, 116.2], DEFAULTS.dateStartX),
    dateStartY: migrated(value.dateStartY, [0, 8, 2.8], DEFAULTS.dateStartY),
    amountX: isNumber(value.amountX) ? value.amountX : DEFAULTS.amountX,
    amountY: migrated(value.amountY, [0, 37, 35], DEFAULTS.amountY),
    crossingX: isNumber(value.crossingX) ? value.crossingX : DEFAULTS.crossingX,
    crossingY: isNumber(value.crossingY) ? value.crossingY : DEFAULTS.crossingY,
  } as PrinterCalibration;
  return { value: calibration, damaged: false };
}

/** Payees are only suggestions: a bad list is dropped quietly. */
export function loadSavedPayees(stored: string | null): string[] {
  if (stored === null || stored === '') return [...DEFAULT_PAYEES];
  try {
    const value: unknown = JSON.parse(stored);
    return Array.isArray(value) ? value.filter((payee): payee is string => typeof payee === 'string') : [];
  } catch {
    return [];
  }
}

function isUsableRecord(value: unknown): value is ChequeRecord {
  return isPlainObject(value) && typeof value.id === 'string';
}

export function loadRecords(stored: string | null, logger: Logger = console): Loaded<ChequeRecord[]> {
  if (stored === null || stored === '') return { value: [], damaged: false };
  const parsed = parse(stored, 'register', logger);
  if (!parsed.ok) return { value: [], damaged: true };
  if (!Array.isArray(parsed.value)) {
    logger.error('Stored register is not a list', parsed.value);
    return { value: [], damaged: true };
  }
  const records = parsed.value.filter(isUsableRecord);
  const dropped = parsed.value.length - records.length;
  if (dropped > 0) logger.error(`Dropped ${dropped} unusable register record(s)`, parsed.value);
  return { value: records, damaged: dropped > 0 };
}
