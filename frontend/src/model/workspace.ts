// Page start: the five loads in order, the copy-aside of unreadable values,
// and the writes that follow the first drawing.
import { BACKUP_SUFFIX, STORAGE_KEYS, type StorageKey } from './constants';
import { todayDate } from './dates';
import { loadActiveTemplateId, loadCalibration, loadRecords, loadSavedPayees, loadTemplates, type Loaded } from './loaders';
import { MESSAGES } from './messages';
import { startWrites, type StorageWrite } from './persist';
import { readKey, writeKey, type KeyValueStorage, type Logger } from './storage';
import { activeTemplate } from './templates';
import type { ChequeData, WorkspaceState } from './types';

/** The clock the operations read; tests pass a fixed one. */
export interface Clock {
  now: () => Date;
}

export interface StartEnv extends Clock {
  logger: Logger;
}

/** A new, unbound cheque for the given template, dated today. */
export function newCheque(bankId: string, today: string): ChequeData {
  return { bankId, chequeType: 'account_payee', date: today, payee: '', amount: null, amountInWords: '' };
}

export interface WorkspaceStart {
  state: WorkspaceState;
  /** Shown once at start when stored data could not be read. */
  toast?: string;
  /** To commit once, after the first drawing. */
  writesAfterFirstDrawing: StorageWrite[];
}

/**
 * Copies an unreadable stored text aside, never over an earlier copy: the first free key of
 * `{key}_backup`, `{key}_backup_2`, `{key}_backup_3`... A key that already holds this same text
 * (an earlier start, before any change) is where it is kept. The key of the copy, or null when
 * it could not be written (local storage full or unavailable).
 */
export function keepCopy(storage: KeyValueStorage, key: string, text: string, logger: Logger): string | null {
  for (let n = 1; ; n++) {
    const slot = backupKey(key, n);
    const existing = readKey(storage, slot, logger);
    if (existing === text) return slot;
    if (existing === null) return writeKey(storage, slot, text, logger) ? slot : null;
  }
}

export function backupKey(key: string, n: number): string {
  return n === 1 ? key + BACKUP_SUFFIX : `${key}${BACKUP_SUFFIX}_${n}`;
}

/**
 * Loads the workspace. A stored register, template list or calibration that
 * cannot be read whole is first copied aside (`keepCopy`), because the
 * write-back after the first drawing replaces it; the start's toast says where.
 */
export function loadWorkspace(storage: KeyValueStorage, env: StartEnv): WorkspaceStart {
  const { logger } = env;
  const read = (key: StorageKey) => readKey(storage, key, logger);
  const stored = {
    templates: read(STORAGE_KEYS.templates),
    activeTemplate: read(STORAGE_KEYS.activeTemplate),
    calibration: read(STORAGE_KEYS.calibration),
    payees: read(STORAGE_KEYS.payees),
    records: read(STORAGE_KEYS.records),
  };

  const templates = loadTemplates(stored.templates, logger);
  const activeTemplateId = loadActiveTemplateId(stored.activeTemplate);
  const calibration = loadCalibration(stored.calibration, logger);
  const savedPayees = loadSavedPayees(stored.payees);
  const records = loadRecords(stored.records, logger);

  const notes: string[] = [];
  const held: string[] = [];
  const protect = (key: StorageKey, what: string, loaded: Loaded<unknown>, text: string | null) => {
    if (!loaded.damaged || text === null) return;
    const kept = keepCopy(storage, key, text, logger);
    if (kept !== null) {
      logger.error(`Stored ${key} could not be read; a copy is kept in ${kept}`);
      notes.push(MESSAGES.storedValueKept(what, kept));
    } else {
      // Without a copy the original stays put until the value next changes.
      held.push(key);
      notes.push(MESSAGES.storedValueNotKept(what));
    }
  };
  protect(STORAGE_KEYS.records, 'register', records, stored.records);
  protect(STORAGE_KEYS.templates, 'template list', templates, stored.templates);
  protect(STORAGE_KEYS.calibration, 'calibration', calibration, stored.calibration);

  const state: WorkspaceState = {
    templates: templates.value,
    activeTemplateId,
    calibration: calibration.value,
    chequeData: newCheque(activeTemplate(templates.value, activeTemplateId).id, todayDate(env.now())),
    savedPayees,
    records: records.value,
    isManualWords: false,
    templatePendingDelete: null,
    cannotDeleteMessage: null,
    isSettingsOpen: false,
    isPrintDialogOpen: false,
    isRegisterOpen: false,
    isCalendarOpen: false,
  };
  const toast = notes.length > 0 ? notes.join(' ') : undefined;
  return { state, toast, writesAfterFirstDrawing: startWrites(state, held) };
}
