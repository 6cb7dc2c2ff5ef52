// The cheque in the editor and the register: save, record a print, load,
// delete, re-status, and the remembered payees.
import { hasHandWords, sameWords } from './handWords';
import { MAX_SAVED_PAYEES, RECORD_ID_PREFIX } from './constants';
import { todayDate } from './dates';
import { newId } from './ids';
import { MESSAGES } from './messages';
import { writesBetween, type Outcome } from './persist';
import { activeTemplate } from './templates';
import type { ChequeData, ChequeRecord, PrinterCalibration, RecordStatus, WorkspaceState } from './types';
import { newCheque, type Clock } from './workspace';

const outcome = (before: WorkspaceState, state: WorkspaceState, toast?: string): Outcome => ({
  state,
  toast,
  writes: writesBetween(before, state),
});

/** Payee and amount present; a payee of blanks counts as present. */
export function isComplete(cheque: Pick<ChequeData, 'payee' | 'amount'>): boolean {
  return typeof cheque.payee === 'string' && cheque.payee !== '' && cheque.amount !== null && cheque.amount !== undefined;
}

/**
 * The payee list after using a payee: trimmed, longer than two characters,
 * not already listed (letter case counts), put first, at most 30 kept.
 * The same list object comes back when nothing changes.
 */
export function rememberPayee(savedPayees: readonly string[], payee: string): readonly string[] {
  const name = String(payee ?? '').trim();
  if (Array.from(name).length <= 2 || savedPayees.includes(name)) return savedPayees;
  return [name, ...savedPayees].slice(0, MAX_SAVED_PAYEES);
}

function withPayee(state: WorkspaceState, payee: string): WorkspaceState {
  const savedPayees = rememberPayee(state.savedPayees, payee);
  return savedPayees === state.savedPayees ? state : { ...state, savedPayees: savedPayees as string[] };
}

/**
 * What makes a leaf what it is: every text that reaches the paper (date, payee, amount, words,
 * crossing) and the leaf's own number, printed on it beforehand; a change of any of them makes
 * another cheque. Words count as the reader sees them (`sameWords`). A record without a cheque
 * number matches a form whose box is empty.
 */
export function sameLeaf(record: ChequeRecord, cheque: ChequeData): boolean {
  return (
    record.payee === cheque.payee &&
    record.amount === cheque.amount &&
    record.date === cheque.date &&
    sameWords(record.amountInWords, cheque.amountInWords) &&
    (record.chequeNumber ?? '') === (cheque.chequeNumber ?? '') &&
    record.chequeType === cheque.chequeType
  );
}

/** new: a record of its own; inPlace: the bound record rewritten; keepStatus: rewritten, its status and print time kept. */
export type RecordWrite = 'new' | 'inPlace' | 'keepStatus';

/**
 * How a save or a print of the form meets the record it is bound to (`bound`, undefined when the
 * form is unbound or its record is gone). A saved record is the user's draft and follows the form.
 * The record of a leaf that went out (printed, cleared, cancelled; any other stored status too)
 * stands for that leaf: another cheque never overwrites it but gets a record of its own. The same
 * cheque printed again (a jam) is recorded in place; saved again, it keeps its status, so a leaf
 * that went out never comes back as due.
 */
export function recordWrite(bound: ChequeRecord | undefined, cheque: ChequeData, action: 'save' | 'print'): RecordWrite {
  if (bound === undefined) return 'new';
  if (bound.status === 'saved') return 'inPlace';
  if (!sameLeaf(bound, cheque)) return 'new';
  return action === 'save' ? 'keepStatus' : 'inPlace';
}

function recordFrom(
  state: WorkspaceState,
  cheque: ChequeData,
  id: string,
  status: RecordStatus,
  at: string,
  printedAt?: string,
  printer?: string,
): ChequeRecord {
  const template = activeTemplate(state.templates, state.activeTemplateId);
  const existing = state.records.find((record) => record.id === id);
  const record: ChequeRecord = {
    id,
    ...(cheque.chequeNumber !== undefined ? { chequeNumber: cheque.chequeNumber } : {}),
    bankId: template.id,
    bankName: template.name,
    chequeType: cheque.chequeType,
    date: cheque.date,
    payee: cheque.payee,
    amount: cheque.amount as number,
    amountInWords: cheque.amountInWords,
    status,
    createdAt: existing?.createdAt ?? at,
  };
  return { ...record, ...(printedAt !== undefined ? { printedAt } : {}), ...(printer !== undefined ? { printer } : {}) };
}

/** Replaces the record of the same id in place, or puts a new one first. */
function placeRecord(records: readonly ChequeRecord[], record: ChequeRecord): { records: ChequeRecord[]; isNew: boolean } {
  if (records.some((r) => r.id === record.id)) {
    return { records: records.map((r) => (r.id === record.id ? record : r)), isNew: false };
  }
  return { records: [record, ...records], isNew: true };
}

const freshRecordId = (state: WorkspaceState, now: Date) =>
  newId(RECORD_ID_PREFIX, now, (id) => state.records.some((record) => record.id === id));

const boundRecord = (state: Pick<WorkspaceState, 'records'>, cheque: ChequeData) =>
  cheque.id === undefined ? undefined : state.records.find((record) => record.id === cheque.id);

/** Whether saving the form rewrites the record it is bound to, rather than making a new one. */
export function saveUpdatesRecord(state: Pick<WorkspaceState, 'records' | 'chequeData'>): boolean {
  return recordWrite(boundRecord(state, state.chequeData), state.chequeData, 'save') !== 'new';
}

/** The record the form's cheque goes to, and how (`recordWrite`). */
function recordTarget(state: WorkspaceState, cheque: ChequeData, action: 'save' | 'print', now: Date) {
  const bound = boundRecord(state, cheque);
  const write = recordWrite(bound, cheque, action);
  // A form whose record is gone keeps its id; one bound to a leaf that went out gets a fresh one.
  const id = bound === undefined ? (cheque.id ?? freshRecordId(state, now)) : write === 'new' ? freshRecordId(state, now) : bound.id;
  return { id, write, bound };
}

export function saveCheque(state: WorkspaceState, env: Clock): Outcome {
  const cheque = state.chequeData;
  if (!isComplete(cheque)) return outcome(state, state, MESSAGES.saveIncomplete);
  const now = env.now();
  const { id, write, bound } = recordTarget(state, cheque, 'save', now);
  const record =
    write === 'keepStatus' && bound
      ? recordFrom(state, cheque, id, bound.status, now.toISOString(), bound.printedAt, bound.printer)
      : recordFrom(state, cheque, id, 'saved', now.toISOString());
  const placed = placeRecord(state.records, record);
  const next = withPayee(
    {
      ...state,
      records: placed.records,
      chequeData: placed.isNew ? { ...cheque, id: record.id } : cheque,
    },
    cheque.payee,
  );
  return outcome(state, next, placed.isNew ? MESSAGES.chequeSaved(cheque.payee) : MESSAGES.chequeUpdated(cheque.payee));
}

const sameCheque = (a: ChequeData, b: ChequeData) =>
  a === b ||
  (a.id === b.id &&
    a.bankId === b.bankId &&
    a.chequeType === b.chequeType &&
    a.date === b.date &&
    a.payee === b.payee &&
    a.amount === b.amount &&
    a.amountInWords === b.amountInWords &&
    a.chequeNumber === b.chequeNumber);

/**
 * Records a finished print. `printed` is the cheque that was composed and
 * sent (the form when not given): the form may have changed while the job
 * ran, and only the printed cheque belongs in the register. The form is bound
 * to the new record only when it still is that cheque. `printer` is where the print went.
 */
export function recordPrinted(state: WorkspaceState, printed: ChequeData | undefined, env: Clock, printer?: string): Outcome {
  const cheque = printed ?? state.chequeData;
  const remembered = withPayee(state, cheque.payee);
  if (!isComplete(cheque)) return outcome(state, remembered);
  const now = env.now();
  const at = now.toISOString();
  const record = recordFrom(state, cheque, recordTarget(state, cheque, 'print', now).id, 'printed', at, at, printer);
  const placed = placeRecord(state.records, record);
  const bindForm = placed.isNew && sameCheque(state.chequeData, cheque);
  const next = {
    ...remembered,
    records: placed.records,
    chequeData: bindForm ? { ...state.chequeData, id: record.id } : state.chequeData,
  };
  return outcome(state, next, MESSAGES.chequePrinted);
}

/** The form's record when it is printed and the form is still that cheque: a print now would be a second leaf. */
export function printedAlready(records: readonly ChequeRecord[], cheque: ChequeData): ChequeRecord | undefined {
  const bound = cheque.id === undefined ? undefined : records.find((record) => record.id === cheque.id);
  if (bound === undefined || bound.status !== 'printed') return undefined;
  return sameLeaf(bound, cheque) && bound.bankId === cheque.bankId ? bound : undefined;
}

/** Whether the register holds a kept print's cheque as printed since it was sent: its record was stored after all. */
export function keptPrintStored(records: readonly ChequeRecord[], cheque: ChequeData, sentAt: string): boolean {
  return records.some(
    (r) =>
      r.status === 'printed' &&
      (r.printedAt ?? '') >= sentAt &&
      r.payee === cheque.payee &&
      r.amount === cheque.amount &&
      r.date === cheque.date &&
      r.amountInWords === cheque.amountInWords &&
      r.chequeType === cheque.chequeType &&
      r.chequeNumber === cheque.chequeNumber,
  );
}

/**
 * Records a print the host kept because its record never reached the register (the window or
 * the process went first), at the time the printer took it. Nothing changes where the register
 * already holds it.
 */
export function recordKeptPrint(state: WorkspaceState, cheque: ChequeData, sentAt: string, printedAt: string): Outcome {
  if (keptPrintStored(state.records, cheque, sentAt)) return outcome(state, state);
  return recordPrinted(state, cheque, { now: () => new Date(printedAt) });
}

export function resetForm(state: WorkspaceState, env: Clock): Outcome {
  const template = activeTemplate(state.templates, state.activeTemplateId);
  const chequeData = { ...newCheque(template.id, todayDate(env.now())), chequeNumber: '' };
  return outcome(state, { ...state, chequeData }, MESSAGES.formCleared);
}

function chequeOf(record: ChequeRecord): ChequeData {
  return {
    id: record.id,
    ...(record.chequeNumber !== undefined ? { chequeNumber: record.chequeNumber } : {}),
    bankId: record.bankId,
    chequeType: record.chequeType,
    date: record.date,
    payee: record.payee,
    amount: record.amount,
    amountInWords: record.amountInWords,
  };
}

/**
 * Loads the record into the form and its template. The words mode follows the record: words that
 * are not the amount's own were typed by hand and stay as stored, so they print as they did.
 */
export function loadRecord(state: WorkspaceState, record: ChequeRecord): Outcome {
  const isManualWords = hasHandWords(record, state.calibration.numberingScale);
  return outcome(
    state,
    { ...state, activeTemplateId: record.bankId, chequeData: chequeOf(record), isManualWords },
    MESSAGES.recordLoaded(record.payee),
  );
}

/** Removes the record; a form bound to it stays as an unsaved cheque. */
export function deleteRecord(state: WorkspaceState, recordId: string): Outcome {
  let chequeData = state.chequeData;
  if (chequeData.id === recordId) {
    chequeData = { ...chequeData };
    delete chequeData.id;
  }
  return outcome(
    state,
    { ...state, records: state.records.filter((record) => record.id !== recordId), chequeData },
    MESSAGES.recordDeleted,
  );
}

export function updateRecordStatus(state: WorkspaceState, recordId: string, status: RecordStatus): Outcome {
  return outcome(
    state,
    { ...state, records: state.records.map((record) => (record.id === recordId ? { ...record, status } : record)) },
    MESSAGES.statusUpdated(status),
  );
}

/** Loads the record and opens the print dialog in place of the register or calendar. */
export function directPrint(state: WorkspaceState, record: ChequeRecord): Outcome {
  const loaded = loadRecord(state, record);
  const next = { ...loaded.state, isPrintDialogOpen: true, isRegisterOpen: false, isCalendarOpen: false };
  return { ...loaded, state: next, writes: writesBetween(state, next) };
}

/** Sets only the form's date (a loaded record stays loaded) and closes the calendar. */
export function createForDate(state: WorkspaceState, date: string): Outcome {
  return outcome(
    state,
    { ...state, chequeData: { ...state.chequeData, date }, isCalendarOpen: false },
    MESSAGES.dateSet(date),
  );
}

export function deleteSavedPayee(state: WorkspaceState, payee: string): Outcome {
  return outcome(state, { ...state, savedPayees: state.savedPayees.filter((name) => name !== payee) });
}

export function setCalibration(state: WorkspaceState, calibration: PrinterCalibration): Outcome {
  return outcome(state, { ...state, calibration });
}

export function setChequeData(state: WorkspaceState, chequeData: ChequeData): Outcome {
  return outcome(state, { ...state, chequeData });
}
