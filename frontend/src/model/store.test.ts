import { describe, expect, it, vi } from 'vitest';
import { saveCheque, setChequeData } from './chequeOps';
import { STORAGE_KEYS } from './constants';
import { MESSAGES } from './messages';
import { memoryStorage, type KeyValueStorage } from './storage';
import { createWorkspaceStore } from './store';
import { clockAt, COLOMBO_EARLY_15TH, spyLogger } from './testing';

const clock = clockAt(COLOMBO_EARLY_15TH);

describe('createWorkspaceStore', () => {
  it('runs operations, stores their changes and tells subscribers', () => {
    const storage = memoryStorage();
    const store = createWorkspaceStore({ storage, logger: spyLogger(), ...clock });
    const listener = vi.fn();
    const unsubscribe = store.subscribe(listener);

    expect(store.afterFirstDrawing()).toBeUndefined();
    expect(Object.keys(storage.dump())).toHaveLength(4);

    store.run((s) => setChequeData(s, { ...s.chequeData, payee: 'Dialog Axiata', amount: 25 }));
    const toast = store.run((s) => saveCheque(s, store.clock));
    expect(toast).toBe('Cheque for "Dialog Axiata" saved to Register!');
    expect(listener).toHaveBeenCalledTimes(2);
    expect(JSON.parse(storage.getItem(STORAGE_KEYS.records) as string)).toHaveLength(1);
    expect(JSON.parse(storage.getItem(STORAGE_KEYS.payees) as string)[0]).toBe('Dialog Axiata');

    unsubscribe();
    store.run((s) => setChequeData(s, { ...s.chequeData, payee: '' }));
    expect(listener).toHaveBeenCalledTimes(2);
  });

  it('writes back the loaded values once, however often the first drawing is reported', () => {
    const setItem = vi.fn();
    const storage: KeyValueStorage = { getItem: () => null, setItem };
    const store = createWorkspaceStore({ storage, logger: spyLogger(), ...clock });
    store.afterFirstDrawing();
    store.afterFirstDrawing();
    expect(setItem).toHaveBeenCalledTimes(4);
  });

  it('reports a failed write-back and a failed save', () => {
    const storage: KeyValueStorage = {
      getItem: () => null,
      setItem: () => {
        throw new Error('unavailable');
      },
    };
    const store = createWorkspaceStore({ storage, logger: spyLogger(), ...clock });
    expect(store.afterFirstDrawing()).toBe(MESSAGES.saveFailed);
    store.run((s) => setChequeData(s, { ...s.chequeData, payee: 'Dialog Axiata', amount: 25 }));
    expect(store.run((s) => saveCheque(s, store.clock))).toBe(MESSAGES.saveFailed);
    expect(store.getState().records).toHaveLength(1);
  });

  it('tells about a copied unreadable register on a second start too', () => {
    const storage = memoryStorage({ [STORAGE_KEYS.records]: '[broken' });
    const first = createWorkspaceStore({ storage, logger: spyLogger(), ...clock });
    const second = createWorkspaceStore({ storage, logger: spyLogger(), ...clock });
    const kept = MESSAGES.storedValueKept('register', 'cheque_desktop_records_backup');
    expect([first.startToast, second.startToast]).toEqual([kept, kept]);
  });
});
