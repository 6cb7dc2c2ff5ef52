// What reaches local storage, and when. Operations only say what to write;
// `commitWrites` performs it, so a failed write never loses the change.
import { BACKUP_SUFFIX, STORAGE_KEYS, type StorageKey } from './constants';
import { MESSAGES } from './messages';
import { writeKey, type KeyValueStorage, type Logger } from './storage';
import type { WorkspaceState } from './types';

export interface StorageWrite {
  key: StorageKey | `${StorageKey}${typeof BACKUP_SUFFIX}`;
  value: string;
}

type StoredPart = 'records' | 'templates' | 'activeTemplateId' | 'calibration' | 'savedPayees';

const KEY_OF: Record<StoredPart, StorageKey> = {
  records: STORAGE_KEYS.records,
  templates: STORAGE_KEYS.templates,
  activeTemplateId: STORAGE_KEYS.activeTemplate,
  calibration: STORAGE_KEYS.calibration,
  savedPayees: STORAGE_KEYS.payees,
};

export function writeOf(state: WorkspaceState, part: StoredPart): StorageWrite {
  // A record loaded from an old register may lack its template id; never store "undefined".
  const value = part === 'activeTemplateId' ? String(state.activeTemplateId ?? '') : JSON.stringify(state[part]);
  return { key: KEY_OF[part], value };
}

// `commit` writes every changed value in this order as the operation is run,
// before the page draws the change. The start's write-back leaves the payee
// list out (see startWrites).
const CHANGE_ORDER: readonly StoredPart[] = ['savedPayees', 'records', 'templates', 'activeTemplateId', 'calibration'];
const START_ORDER: readonly StoredPart[] = ['records', 'templates', 'activeTemplateId', 'calibration'];

/**
 * The writes one change needs: every stored value whose object changed.
 * `forced` parts are written even when unchanged.
 */
export function writesBetween(
  before: WorkspaceState,
  after: WorkspaceState,
  forced: readonly StoredPart[] = [],
): StorageWrite[] {
  return CHANGE_ORDER.filter((part) => before[part] !== after[part] || forced.includes(part)).map((part) =>
    writeOf(after, part),
  );
}

/**
 * The write-back after the first drawing, which stores the loaded values as
 * normalised. The payee list is left out: defaults reach storage only with
 * its first change. `held` keys are skipped (their unreadable text could not
 * be copied aside, so it is not overwritten yet).
 */
export function startWrites(state: WorkspaceState, held: readonly string[] = []): StorageWrite[] {
  return START_ORDER.map((part) => writeOf(state, part)).filter((write) => !held.includes(write.key));
}

/** Performs the writes in order; false when any failed (each failure is logged). */
export function commitWrites(writes: readonly StorageWrite[], storage: KeyValueStorage, logger: Logger): boolean {
  let ok = true;
  for (const write of writes) {
    if (!writeKey(storage, write.key, write.value, logger)) ok = false;
  }
  return ok;
}

/** The result of every store operation. */
export interface Outcome {
  state: WorkspaceState;
  /** The operation's own message, if it has one. */
  toast?: string;
  /** What to write to local storage, in order. */
  writes: StorageWrite[];
}

/**
 * Applies an operation's writes. The state always keeps the change; when a
 * write fails the user is told so in place of the operation's own message,
 * and the key is written again at its next change.
 */
export function commit(outcome: Outcome, storage: KeyValueStorage, logger: Logger): { state: WorkspaceState; toast?: string } {
  const ok = commitWrites(outcome.writes, storage, logger);
  return ok ? { state: outcome.state, toast: outcome.toast } : { state: outcome.state, toast: MESSAGES.saveFailed };
}
