// The root component's state: loaded once, changed only through the store's
// operations, written through to local storage by `commit`.
import { useCallback, useEffect, useRef, useState } from 'react';
import { commit, commitWrites, loadWorkspace, MESSAGES, openLocalStorage } from '../model';
import type { Clock, KeyValueStorage, Logger, Outcome, WorkspaceState } from '../model';
import { useToast } from './useToast';

export interface WorkspaceEnv extends Clock {
  storage: KeyValueStorage;
  logger: Logger;
}

export function pageEnv(): WorkspaceEnv {
  return { storage: openLocalStorage(console), logger: console, now: () => new Date() };
}

export type Run = (op: (state: WorkspaceState) => Outcome) => void;

export function useWorkspace() {
  const [env] = useState(pageEnv);
  const [start] = useState(() => loadWorkspace(env.storage, env));
  const [state, setState] = useState(start.state);
  const [toastMessage, showToast] = useToast();
  // Stored data that could not be read: a warning that stays until dismissed.
  const [notice, setNotice] = useState<string | null>(null);
  // Operations read the latest state, not the one of the last drawing, so
  // several calls in one user action (Save: template, then calibration)
  // build on each other.
  const current = useRef(state);

  useEffect(() => {
    const ok = commitWrites(start.writesAfterFirstDrawing, env.storage, env.logger);
    const failed = ok ? undefined : MESSAGES.saveFailed;
    // Where an unreadable value was kept must not be hidden by a failed write-back.
    if (start.toast) setNotice([start.toast, failed].filter(Boolean).join(' '));
    else if (failed) showToast(failed);
  }, [env, start, showToast]);

  const run: Run = useCallback(
    (op) => {
      const { state: next, toast } = commit(op(current.current), env.storage, env.logger);
      current.current = next;
      setState(next);
      if (toast) showToast(toast);
    },
    [env, showToast],
  );

  const dismissNotice = useCallback(() => setNotice(null), []);

  return { state, run, toastMessage, notice, dismissNotice, clock: env as Clock };
}
