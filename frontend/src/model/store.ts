// A small holder of the workspace state for the root component: it runs the
// operations, performs their writes and tells subscribers (for React's
// useSyncExternalStore). Create it once, outside rendering.
import { commit, commitWrites, type Outcome } from './persist';
import type { KeyValueStorage, Logger } from './storage';
import type { WorkspaceState } from './types';
import { loadWorkspace, type Clock } from './workspace';
import { MESSAGES } from './messages';

export interface WorkspaceStore {
  getState(): WorkspaceState;
  subscribe(listener: () => void): () => void;
  /** Runs one operation on the current state; returns the toast to show, if any. */
  run(operation: (state: WorkspaceState) => Outcome): string | undefined;
  /** The message of the load itself (stored data that could not be read), if any. */
  readonly startToast: string | undefined;
  /** The write-back after the first drawing; later calls do nothing. Returns a toast when it failed. */
  afterFirstDrawing(): string | undefined;
  readonly clock: Clock;
}

export interface StoreOptions extends Clock {
  storage: KeyValueStorage;
  logger: Logger;
}

export function createWorkspaceStore({ storage, logger, now }: StoreOptions): WorkspaceStore {
  const clock: Clock = { now };
  const start = loadWorkspace(storage, { now, logger });
  let state = start.state;
  let startWritten = false;
  const listeners = new Set<() => void>();

  return {
    clock,
    startToast: start.toast,
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    run(operation) {
      const result = commit(operation(state), storage, logger);
      if (result.state !== state) {
        state = result.state;
        for (const listener of [...listeners]) listener();
      }
      return result.toast;
    },
    afterFirstDrawing() {
      if (startWritten) return undefined;
      startWritten = true;
      return commitWrites(start.writesAfterFirstDrawing, storage, logger) ? undefined : MESSAGES.saveFailed;
    },
  };
}
