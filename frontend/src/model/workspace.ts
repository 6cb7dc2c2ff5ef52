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
 * Loads the workspace. A stored register, template list or calibration that
 * cannot be read whole is first copied to its key + "_backup" (unless a copy
 * already exists), because the write-back after the first drawing replaces it.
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

  let keptCopy = false;
  const held: string[] = [];
  const protect = (key: StorageKey, loaded: Loaded<unknown>, text: string | null) => {
    if (!loaded.damaged || text === null) return;
    const backupKey = key + BACKUP_SUFFIX;
    const existing = readKey(storage, backupKey, logger);
    if (existing === text) {
      // Copied by an earlier load of this same text (a second start before any change).
      keptCopy = true;
    } else if (existing !== null) {
      logger.error(`Stored ${key} could not be read; an earlier copy is kept in ${backupKey}`);
    } else if (writeKey(storage, backupKey, text, logger)) {
      logger.error(`Stored ${key} could not be read; a copy was kept in ${backupKey}`);
      keptCopy = true;
    } else {
      // Without a copy the original stays put until the value next changes.
      held.push(key);
    }
  };
  protect(STORAGE_KEYS.records, records, stored.records);
  protect(STORAGE_KEYS.templates, templates, stored.templates);
  protect(STORAGE_KEYS.calibration, calibration, stored.calibration);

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
  const toast = held.length > 0 ? MESSAGES.saveFailed : keptCopy ? MESSAGES.storedDataKept : undefined;
  return { state, toast, writesAfterFirstDrawing: startWrites(state, held) };
}
