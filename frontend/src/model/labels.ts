// The names the screens give the stored statuses and crossing kinds. Some screens name the same
// value differently on purpose, and each such pair stands here side by side.
import type { ChequeType, RecordStatus } from './types';

export interface StatusChoice {
  value: RecordStatus;
  label: string;
}

const statusChoices = (saved: string): readonly StatusChoice[] =>
  Object.freeze([
    { value: 'saved', label: saved },
    { value: 'printed', label: 'Printed' },
    { value: 'cleared', label: 'Cleared' },
    { value: 'cancelled', label: 'Cancelled' },
  ]);

// The register lists saved cheques as drafts beside everything else; the calendar lists a day's
// cheques, where a saved one is the one still to deposit.
export const REGISTER_STATUS_CHOICES = statusChoices('Saved (Draft)');
export const CALENDAR_STATUS_CHOICES = statusChoices('Due / Saved');

// The editor's buttons name the choice being made; the register's rows name what the leaf is,
// and a leaf that is not crossed is a bearer cheque. Anything else stored reads as bearer there.
export const EDITOR_CROSSING_LABELS: Readonly<Record<ChequeType, string>> = Object.freeze({
  account_payee: 'A/C Payee',
  crossed: 'Crossed //',
  not_crossed: 'Not Crossed',
});

export function registerCrossingLabel(chequeType: unknown): string {
  if (chequeType === 'account_payee') return 'A/C Payee';
  if (chequeType === 'crossed') return 'Crossed';
  return 'Bearer';
}

/** The noun after a count of cheques: "1 cheque", "0 cheques", "2 cheques". */
export function chequeWord(count: number): string {
  return count === 1 ? 'cheque' : 'cheques';
}
