// The root component's state: loaded once, changed only through the store's
// operations, written through to local storage.
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  failureMessage, folderSpaceOf, loadWorkspace, MESSAGES, openLocalStorage, performWrites, keptPrintStored, recordKeptPrint, roomNeeded, storedMarks,
  unstoredAfter, writesOfKeys,
} from '../model';
import type { Clock, FolderSpace, KeyValueStorage, Logger, Outcome, StorageWrite, StoredMark, WorkspaceState, WriteFailure } from '../model';
import { invokeNative, isDesktopHost } from '../print/host';
import { keptPrints, settlePrint, type KeptPrint } from '../print/journal';
import { useToast } from './useToast';

export interface WorkspaceEnv extends Clock {
  storage: KeyValueStorage;
  logger: Logger;
  /**
   * Asks the desktop host how much room the disk that holds its data folder has left,
   * before every write; undefined where nobody can tell (a plain browser), and the write
   * goes ahead at once.
   */
  askSpace?: (neededBytes: number) => Promise<unknown> | undefined;
  /**
   * Asks the desktop host to answer once it has seen these values reach the disk; it rejects
   * with why not when they do not. Undefined where nobody can tell: a written change counts as
   * stored.
   */
  confirmStored?: (marks: StoredMark[]) => Promise<unknown> | undefined;
}

export function pageEnv(): WorkspaceEnv {
  return {
    storage: openLocalStorage(console),
    logger: console,
    now: () => new Date(),
    // The host logs it when there is less room than the change needs.
    askSpace: (neededBytes) => (isDesktopHost() ? invokeNative('get_data_folder_space', { neededBytes }) : undefined),
    confirmStored: (values) => (isDesktopHost() ? invokeNative('confirm_stored', { values }) : undefined),
  };
}

/** What the desktop host calls on the page's global object as the window is closed. */
export const STORE_BEFORE_CLOSE = '__VANTREL_STORE_BEFORE_CLOSE__';

/**
 * `printRecord`: the writes store a print's record, and a failure says so. `stored`: runs once the
 * writes are stored (a print the host keeps until then is let go).
 */
export type Run = (op: (state: WorkspaceState) => Outcome, printRecord?: boolean, stored?: () => void) => void;

const localTime = (iso: string) => new Date(iso).toLocaleString('en-GB', { dateStyle: 'medium', timeStyle: 'short' });

/** What the user is told of a print the host kept from before this page. */
export function keptPrintMessage(p: KeptPrint): string {
  return p.printed
    ? MESSAGES.keptPrintRecorded(p.cheque.payee, localTime(p.answeredAt))
    : MESSAGES.keptPrintUnanswered(p.cheque.payee, p.printer || 'the default printer', localTime(p.sentAt));
}

/** `atStart`: the write-back after the first drawing. */
type Write = (writes: readonly StorageWrite[], done: (failure?: WriteFailure) => void, atStart?: boolean) => void;

/**
 * Writes one change after another, in the order of the changes. In the desktop host each
 * batch waits for the host's word on the room left; an answer that tells nothing lets the
 * write go ahead, as before. A page that started on a full disk writes nothing at all: what
 * it read may lack what the disk holds.
 */
function useWriter(env: WorkspaceEnv): Write {
  const queue = useRef<Promise<void>>(Promise.resolve());
  const waiting = useRef(0);
  const startedFull = useRef<string | undefined>(undefined);
  return useCallback(
    (writes, done, atStart = false) => {
      const asked = writes.length > 0 && startedFull.current === undefined ? env.askSpace?.(roomNeeded(writes)) : undefined;
      if (!asked && waiting.current === 0) {
        done(performWrites(writes, env.storage, env.logger, undefined, startedFull.current));
        return;
      }
      waiting.current += 1;
      const space: Promise<FolderSpace | undefined> = (asked ?? Promise.resolve(undefined)).then(folderSpaceOf, (error) => {
        env.logger.error('The room left for the data folder could not be told', error);
        return undefined;
      });
      queue.current = queue.current
        .then(() => space)
        .then((room) => {
          let failure = performWrites(writes, env.storage, env.logger, room, startedFull.current);
          if (atStart && failure?.kind === 'diskFull') {
            startedFull.current = failure.folder;
            failure = { kind: 'startedFull', folder: failure.folder };
          }
          // The web view takes a value whatever becomes of it on disk: it is stored once the host
          // has seen it there. The next change is written meanwhile, in its turn.
          const confirmed = failure === undefined && writes.length > 0 ? env.confirmStored?.(storedMarks(writes)) : undefined;
          if (!confirmed) {
            done(failure);
            return;
          }
          confirmed.then(
            () => done(undefined),
            (why: unknown) => {
              env.logger.error('A change is not stored', why);
              done({ kind: 'notStored', reason: typeof why === 'string' ? why : String(why) });
            },
          );
        })
        .catch((error) => env.logger.error('A change could not be written', error))
        .finally(() => {
          waiting.current -= 1;
        });
    },
    [env],
  );
}

export function useWorkspace() {
  const [env] = useState(pageEnv);
  const [start] = useState(() => loadWorkspace(env.storage, env));
  const [state, setState] = useState(start.state);
  const [toastMessage, showToast] = useToast();
  // Stored data that could not be read: a warning that stays until dismissed.
  const [notice, setNotice] = useState<string | null>(null);
  const writer = useWriter(env);
  // The keys whose last write did not last: stored again before the window closes.
  const unstored = useRef<ReadonlySet<string>>(new Set());
  const write: Write = useCallback(
    (writes, done, atStart) =>
      writer(writes, (failure) => {
        unstored.current = unstoredAfter(unstored.current, writes, failure);
        done(failure);
      }, atStart),
    [writer],
  );
  // Operations read the latest state, not the one of the last drawing, so
  // several calls in one user action (Save: template, then calibration)
  // build on each other.
  const current = useRef(state);

  useEffect(() => {
    write(start.writesAfterFirstDrawing, (failure) => {
      const failed = failure ? failureMessage(failure) : undefined;
      // Where an unreadable value was kept must not be hidden by a failed write-back.
      if (start.toast) setNotice([start.toast, failed].filter(Boolean).join(' '));
      else if (failed) showToast(failed);
    }, true);
  }, [start, write, showToast]);

  const run: Run = useCallback(
    (op, printRecord = false, stored) => {
      const outcome = op(current.current);
      // The state keeps the change whatever becomes of its writes: a key that was not
      // stored is written again at its next change.
      current.current = outcome.state;
      setState(outcome.state);
      write(outcome.writes, (failure) => {
        const toast = failure ? failureMessage(failure, printRecord && stored ? 'kept' : printRecord) : outcome.toast;
        if (toast) showToast(toast);
        if (!failure) stored?.();
      });
    },
    [write, showToast],
  );

  // The desktop host asks this as the window is closed: null once every value is stored, else
  // why not, which the close's question names.
  useEffect(() => {
    const page = globalThis as unknown as Record<string, unknown>;
    page[STORE_BEFORE_CLOSE] = () =>
      new Promise<string | null>((resolve) => {
        if (unstored.current.size === 0) return resolve(null);
        write(writesOfKeys(current.current, unstored.current), (failure) => resolve(failure ? failureMessage(failure) : null));
      });
    return () => {
      delete page[STORE_BEFORE_CLOSE];
    };
  }, [write]);

  // Prints the host kept from before this page: a printed one is recorded at the time the printer
  // took it, one that never got its answer is named for the user to check; both are said.
  useEffect(() => {
    let live = true;
    void keptPrints().then((kept) => {
      if (!live || kept.length === 0) return;
      // One whose record the register holds after all is let go without a word: nothing happened.
      const told = kept.filter((p) => !(p.printed && keptPrintStored(current.current.records, p.cheque, p.sentAt)));
      for (const p of kept) {
        if (p.printed) run((s) => recordKeptPrint(s, p.cheque, p.sentAt, p.answeredAt), true, () => settlePrint(p.id));
        else settlePrint(p.id);
      }
      if (told.length > 0) setNotice((shown) => [shown, ...told.map(keptPrintMessage)].filter(Boolean).join(' '));
    });
    return () => {
      live = false;
    };
  }, [run]);

  const dismissNotice = useCallback(() => setNotice(null), []);

  return { state, run, toastMessage, notice, dismissNotice, clock: env as Clock };
}
