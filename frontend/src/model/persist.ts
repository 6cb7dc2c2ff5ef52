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

// A change's values are written in this order, one change after another; the
// start's write-back leaves the payee list out (see startWrites).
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

/** The keys not stored after a batch of writes: the batch's keys join them on a failure, leave them once stored. */
export function unstoredAfter(unstored: ReadonlySet<string>, writes: readonly StorageWrite[], failure?: WriteFailure): Set<string> {
  const next = new Set(unstored);
  for (const write of writes) {
    if (failure) next.add(write.key);
    else next.delete(write.key);
  }
  return next;
}

/** The writes that store again the values under `keys`, as the state holds them now. */
export function writesOfKeys(state: WorkspaceState, keys: ReadonlySet<string>): StorageWrite[] {
  return CHANGE_ORDER.filter((part) => keys.has(KEY_OF[part])).map((part) => writeOf(state, part));
}

/** Performs the writes in order; false when any failed (each failure is logged). */
export function commitWrites(writes: readonly StorageWrite[], storage: KeyValueStorage, logger: Logger): boolean {
  let ok = true;
  for (const write of writes) {
    if (!writeKey(storage, write.key, write.value, logger)) ok = false;
  }
  return ok;
}

/** The room the desktop host tells of on the disk that holds its data folder. */
export interface FolderSpace {
  folder: string;
  freeBytes: number;
}

/**
 * Why a change was not stored: local storage refused it, the data folder's disk is full, or
 * it was full as the page started (`startedFull`).
 */
export type WriteFailure =
  | { kind: 'storage' }
  | { kind: 'diskFull' | 'startedFull'; folder: string }
  | { kind: 'notStored'; reason: string };

/**
 * What the desktop host looks for on disk before a change counts as stored: each value's
 * length and the FNV-1a hash of its UTF-16 code units, as the web view keeps them.
 */
export interface StoredMark {
  key: string;
  length: number;
  hash: number;
}

export function storedMarks(writes: readonly StorageWrite[]): StoredMark[] {
  // The last write of a key is what lies on disk.
  const last = new Map(writes.map((write) => [write.key as string, write.value]));
  return [...last].map(([key, value]) => {
    let hash = 0x811c9dc5;
    for (let i = 0; i < value.length; i++) hash = Math.imul(hash ^ value.charCodeAt(i), 0x01000193) >>> 0;
    return { key, length: value.length, hash: hash >>> 0 };
  });
}

/**
 * Room kept free beyond the values themselves: the web view's database writes pages, not
 * values, and the log lives on the same disk.
 */
export const ROOM_MARGIN_BYTES = 128 * 1024;

/**
 * The bytes a batch of writes may take on disk: the web view keeps text as UTF-16 (two bytes
 * a character) and writes it to its journal before its database (twice that), plus the margin.
 */
export function roomNeeded(writes: readonly StorageWrite[]): number {
  const characters = writes.reduce((n, write) => n + write.key.length + write.value.length, 0);
  return 4 * characters + ROOM_MARGIN_BYTES;
}

/**
 * Whether the writes can last. Local storage takes a value even when the disk under it is
 * full, keeps it in memory and loses it at the next start; so where the host tells the room
 * left, too little room is a failed write. Without a host's answer nothing is refused.
 */
export function roomVerdict(space: FolderSpace | undefined, writes: readonly StorageWrite[]): WriteFailure | undefined {
  if (!space || writes.length === 0 || space.freeBytes >= roomNeeded(writes)) return undefined;
  return { kind: 'diskFull', folder: space.folder };
}

/** The host's answer, when it is one; anything else tells nothing. */
export function folderSpaceOf(answer: unknown): FolderSpace | undefined {
  const a = answer as Partial<FolderSpace> | null;
  if (!a || typeof a.folder !== 'string' || typeof a.freeBytes !== 'number' || !Number.isFinite(a.freeBytes)) {
    return undefined;
  }
  return { folder: a.folder, freeBytes: a.freeBytes };
}

/**
 * Performs the writes in order when the disk has room for them (each failure is logged);
 * the reason when any was not stored. Nothing is written to a full disk.
 */
export function performWrites(
  writes: readonly StorageWrite[],
  storage: KeyValueStorage,
  logger: Logger,
  space?: FolderSpace,
  startedFull?: string,
): WriteFailure | undefined {
  // The web view cannot open its database on a disk with no room, and then reads as if
  // nothing were stored: a value written from what the page read would replace the stored one.
  if (startedFull !== undefined && writes.length > 0) {
    logger.error(`Not written: the stored values could not be read from ${startedFull} at the start`, writes.map((w) => w.key));
    return { kind: 'startedFull', folder: startedFull };
  }
  const full = roomVerdict(space, writes);
  if (full) {
    logger.error(
      `Not written: the disk that holds ${space?.folder} has ${space?.freeBytes} bytes free, ${roomNeeded(writes)} are needed`,
      writes.map((write) => write.key),
    );
    return full;
  }
  return commitWrites(writes, storage, logger) ? undefined : { kind: 'storage' };
}

/** What the user is told instead of the operation's own message. A print is never undone: only its record is missing. */
/** `printRecord`: the writes store a print's record; 'kept': one the host keeps until it is stored. */
export function failureMessage(failure: WriteFailure, printRecord: boolean | 'kept' = false): string {
  if (failure.kind === 'storage') return MESSAGES.saveFailed;
  if (failure.kind === 'notStored') return printRecord ? MESSAGES.printRecordNotStoredYet(failure.reason) : MESSAGES.notStoredYet(failure.reason);
  if (printRecord === 'kept') return MESSAGES.printRecordKept(failure.kind, failure.folder);
  if (printRecord) return MESSAGES.printRecordNotStored(failure.kind, failure.folder);
  return failure.kind === 'diskFull' ? MESSAGES.diskFull(failure.folder) : MESSAGES.startedOnFullDisk(failure.folder);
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
export function commit(
  outcome: Outcome,
  storage: KeyValueStorage,
  logger: Logger,
  space?: FolderSpace,
): { state: WorkspaceState; toast?: string } {
  const failure = performWrites(outcome.writes, storage, logger, space);
  return { state: outcome.state, toast: failure ? failureMessage(failure) : outcome.toast };
}
