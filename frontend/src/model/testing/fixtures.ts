// Shared fixtures for the model's tests: a fixed clock, a logger to watch, states and records.
import { vi } from 'vitest';
import { memoryStorage } from '../storage';
import type { ChequeData, ChequeRecord, WorkspaceState } from '../types';
import { loadWorkspace, type Clock } from '../workspace';

/** 01:00 on 15 June 2026 in Colombo (UTC+5:30), while the UTC date is still the 14th. */
export const COLOMBO_EARLY_15TH = '2026-06-14T19:30:00.000Z';

export function clockAt(iso: string): Clock & { set(next: string): void } {
  let current = new Date(iso);
  return { now: () => new Date(current), set: (next) => (current = new Date(next)) };
}

export function spyLogger() {
  return { error: vi.fn() };
}

export function freshState(clock: Clock = clockAt(COLOMBO_EARLY_15TH)): WorkspaceState {
  return loadWorkspace(memoryStorage(), { ...clock, logger: spyLogger() }).state;
}

export function withForm(state: WorkspaceState, form: Partial<ChequeData>): WorkspaceState {
  return { ...state, chequeData: { ...state.chequeData, ...form } };
}

export function record(extra: Partial<ChequeRecord> = {}): ChequeRecord {
  return {
    id: 'rec-1',
    bankId: 'sri-lanka-cts-standard',
    bankName: 'Standard Sri Lanka CTS (180mm × 90mm)',
    chequeType: 'account_payee',
    date: '2026-06-15',
    payee: 'Sri Lanka Telecom',
    amount: 1500,
    amountInWords: 'One Thousand Five Hundred Rupees and Zero Cents Only',
    status: 'saved',
    createdAt: '2026-06-01T00:00:00.000Z',
    ...extra,
  };
}
