import { describe, expect, it } from 'vitest';
import { DEFAULT_PAYEES, STORAGE_KEYS } from './constants';
import {
  createForDate,
  deleteRecord,
  deleteSavedPayee,
  directPrint,
  loadRecord,
  recordPrinted,
  recordWrite,
  rememberPayee,
  resetForm,
  saveCheque,
  saveUpdatesRecord,
  setCalibration,
  updateRecordStatus,
} from './chequeOps';
import { MESSAGES } from './messages';
import { commit } from './persist';
import { memoryStorage, type KeyValueStorage } from './storage';
import { clockAt, COLOMBO_EARLY_15TH, freshState, record, spyLogger, withForm } from './testing/fixtures';
import type { ChequeData, ChequeRecord, RecordStatus } from './types';

const T0 = COLOMBO_EARLY_15TH;
const T0_MS = new Date(T0).getTime();
const filled = { payee: 'Sri Lanka Telecom', amount: 1500, amountInWords: 'words' };

describe('saveCheque', () => {
  it.each<[string, Partial<ChequeData>]>([
    ['no payee', { payee: '', amount: 10 }],
    ['no amount', { payee: 'Someone', amount: null }],
  ])('refuses a cheque with %s', (_case, form) => {
    const state = withForm(freshState(), form);
    const result = saveCheque(state, clockAt(T0));
    expect(result).toEqual({ state, toast: MESSAGES.saveIncomplete, writes: [] });
  });

  it('saves a new cheque first in the register and binds the form to it', () => {
    const state = { ...withForm(freshState(), { ...filled, chequeNumber: '000123' }), records: [record({ id: 'rec-0' })] };
    const { state: next, toast, writes } = saveCheque(state, clockAt(T0));
    expect(next.records.map((r) => r.id)).toEqual([`rec-${T0_MS}`, 'rec-0']);
    // The fixture's record is the standard template's saved cheque of this form.
    expect(next.records[0]).toEqual(record({ id: `rec-${T0_MS}`, chequeNumber: '000123', amountInWords: 'words', createdAt: T0 }));
    expect(next.chequeData.id).toBe(`rec-${T0_MS}`);
    expect(toast).toBe('Cheque for "Sri Lanka Telecom" saved to Register!');
    // Already listed: the payee list is untouched and not written.
    expect(writes.map((w) => w.key)).toEqual([STORAGE_KEYS.records]);
  });

  it('takes the record name from the template shown when the active id is stale', () => {
    const state = { ...withForm(freshState(), filled), activeTemplateId: 'custom-gone' };
    expect(saveCheque(state, clockAt(T0)).state.records[0]).toMatchObject({
      bankId: 'sri-lanka-cts-standard',
      bankName: 'Standard Sri Lanka CTS (180mm × 90mm)',
    });
  });

  it('gives two cheques saved within one millisecond different ids', () => {
    const clock = clockAt(T0);
    const first = saveCheque(withForm(freshState(), filled), clock).state;
    const second = saveCheque({ ...first, chequeData: { ...first.chequeData, id: undefined } }, clock).state;
    expect(second.records.map((r) => r.id)).toEqual([`rec-${T0_MS + 1}`, `rec-${T0_MS}`]);
  });
});

describe('print-then-save lifecycle', () => {
  it('keeps one record: printed with createdAt = printedAt, saved unchanged in place as printed, reprinted in place', () => {
    const clock = clockAt(T0);
    const older = record({ id: 'rec-0' });
    const state = { ...withForm(freshState(clock), filled), records: [older] };

    const printed = recordPrinted(state, undefined, clock);
    const id = `rec-${T0_MS}`;
    expect(printed.toast).toBe(MESSAGES.chequePrinted);
    expect(printed.state.records[0]).toMatchObject({ id, status: 'printed', createdAt: T0, printedAt: T0 });
    expect(printed.state.chequeData.id).toBe(id);

    clock.set('2026-06-15T05:00:00.000Z');
    const moved = [older, printed.state.records[0]];
    const saved = saveCheque({ ...printed.state, records: moved }, clock);
    expect(saved.toast).toBe('Cheque for "Sri Lanka Telecom" updated in Register!');
    expect(saved.state.records.map((r) => r.id)).toEqual(['rec-0', id]);
    expect(saved.state.records[1]).toMatchObject({ id, status: 'printed', createdAt: T0, printedAt: T0 });

    clock.set('2026-06-16T05:00:00.000Z');
    const reprinted = recordPrinted(saved.state, undefined, clock).state.records[1];
    expect(reprinted).toMatchObject({ id, status: 'printed', createdAt: T0, printedAt: '2026-06-16T05:00:00.000Z' });
  });

  it('records the cheque that was printed, not a form changed while the job ran', () => {
    const clock = clockAt(T0);
    const base = freshState(clock);
    const sent: ChequeData = { ...base.chequeData, ...filled };
    const cases: Array<[string, ChequeData, boolean]> = [
      ['unchanged form', { ...sent }, true],
      ['edited form', { ...sent, payee: 'Someone Else', amount: 9 }, false],
      // Words typed by hand stay as they are when the amount changes: the amount alone tells.
      ['another amount, the hand words kept', { ...sent, amount: 9 }, false],
      ['other words, the amount kept', { ...sent, amountInWords: 'other words' }, false],
      ['another payee', { ...sent, payee: 'Someone Else' }, false],
      ['another date', { ...sent, date: '2026-06-16' }, false],
      ['another cheque number', { ...sent, chequeNumber: '000124' }, false],
      ['another crossing', { ...sent, chequeType: 'not_crossed' }, false],
      ['another bank', { ...sent, bankId: 'another-bank' }, false],
      ['cleared form', { ...base.chequeData, chequeNumber: '' }, false],
    ];
    for (const [name, form, bound] of cases) {
      const result = recordPrinted({ ...base, chequeData: form }, sent, clock).state;
      expect(result.records, name).toHaveLength(1);
      expect(result.records[0], name).toMatchObject({ payee: 'Sri Lanka Telecom', amount: 1500, status: 'printed' });
      expect(result.chequeData, name).toEqual(bound ? { ...form, id: `rec-${T0_MS}` } : form);
    }
  });

  it('remembers the payee of an incomplete cheque but records nothing', () => {
    const state = withForm(freshState(), { payee: 'Water Board', amount: null });
    const { state: next, toast, writes } = recordPrinted(state, undefined, clockAt(T0));
    expect(next.records).toEqual([]);
    expect(next.savedPayees[0]).toBe('Water Board');
    expect(toast).toBeUndefined();
    expect(writes.map((w) => w.key)).toEqual([STORAGE_KEYS.payees]);
  });
});

describe('a record whose leaf went out is never overwritten by another cheque', () => {
  const leaf = (status: RecordStatus) => record({ status, chequeNumber: '000123', ...(status === 'saved' ? {} : { printedAt: T0 }) });
  // The form as loaded from the record: the same cheque until one of its fields changes.
  const formOf = ({ id, chequeNumber, bankId, chequeType, date, payee, amount, amountInWords }: ChequeRecord): ChequeData =>
    ({ id, chequeNumber, bankId, chequeType, date, payee, amount, amountInWords });
  const changes: Array<[string, Partial<ChequeData>]> = [
    ['payee', { payee: 'Beta Holdings' }],
    ['amount', { amount: 2000 }],
    ['date', { date: '2026-06-16' }],
    ['cheque number', { chequeNumber: '000124' }],
    ['crossing', { chequeType: 'not_crossed' }],
    ['amount in words', { amountInWords: 'One Thousand Five Hundred Rupees and Cents 00/100 Only' }],
  ];
  const sameWordsSpaced = { amountInWords: '  One Thousand  Five Hundred Rupees and Zero Cents Only ' };

  type Row = readonly [string, ChequeRecord | undefined, Partial<ChequeData>, 'save' | 'print', ReturnType<typeof recordWrite>];
  const rows: Row[] = [
    ['unbound, save', undefined, {}, 'save', 'new'],
    ['unbound, print', undefined, {}, 'print', 'new'],
    ['a saved record changed, save', leaf('saved'), { payee: 'Beta Holdings' }, 'save', 'inPlace'],
    ['a saved record changed, print', leaf('saved'), { amount: 2000 }, 'print', 'inPlace'],
    ...(['printed', 'cleared', 'cancelled'] as const).flatMap((status) => [
      [`${status}, unchanged, print (a reprint)`, leaf(status), {}, 'print', 'inPlace'],
      [`${status}, unchanged, save`, leaf(status), {}, 'save', 'keepStatus'],
      [`${status}, the words only respaced, save`, leaf(status), sameWordsSpaced, 'save', 'keepStatus'],
      [`${status}, the words only respaced, print`, leaf(status), sameWordsSpaced, 'print', 'inPlace'],
      ...changes.flatMap(([field, change]): Row[] => [
        [`${status}, another ${field}, save`, leaf(status), change, 'save', 'new'],
        [`${status}, another ${field}, print`, leaf(status), change, 'print', 'new'],
      ]),
    ] satisfies Row[]),
    ['a stored status of no known kind, changed', leaf('void' as RecordStatus), { payee: 'Beta Holdings' }, 'save', 'new'],
    ['printed without a cheque number, the box emptied', record({ status: 'printed' }), { chequeNumber: '' }, 'save', 'keepStatus'],
  ];
  it.each(rows)('%s', (_case, bound, change, action, expected) => {
    const form = { ...(bound ? formOf(bound) : freshState().chequeData), ...change };
    if (bound?.chequeNumber === undefined) delete form.chequeNumber;
    if (change.chequeNumber !== undefined) form.chequeNumber = change.chequeNumber;
    expect(recordWrite(bound, form, action)).toBe(expected);
  });

  const NEW_ID = `rec-${T0_MS}`;
  const statesFrom = (bound: ChequeRecord, change: Partial<ChequeData>) => ({
    ...withForm(freshState(), { ...formOf(bound), ...change }),
    records: [record({ id: 'rec-0', payee: 'Older' }), bound],
  });

  it.each(changes)('another %s from a form bound to a printed record: printing and saving each make a new record and bind the form', (_field, change) => {
    const printed = leaf('printed');
    for (const [op, status, toast] of [
      [(s: ReturnType<typeof statesFrom>) => recordPrinted(s, undefined, clockAt(T0)), 'printed', MESSAGES.chequePrinted],
      [(s: ReturnType<typeof statesFrom>) => saveCheque(s, clockAt(T0)), 'saved', MESSAGES.chequeSaved(change.payee ?? printed.payee)],
    ] as const) {
      const result = op(statesFrom(printed, change));
      expect(result.state.records.map((r) => r.id), status).toEqual([NEW_ID, 'rec-0', printed.id]);
      expect(result.state.records[2], status).toBe(printed);
      expect(result.state.records[0], status).toMatchObject({ ...change, status, createdAt: T0 });
      expect(result.state.chequeData.id, status).toBe(NEW_ID);
      expect(result.toast, status).toBe(toast);
    }
  });

  it.each<[string, ChequeRecord | undefined, Partial<ChequeData>, boolean]>([
    ['a form whose record is gone', undefined, {}, false],
    ['a saved record changed', leaf('saved'), { payee: 'Beta Holdings' }, true],
    ['a printed record unchanged', leaf('printed'), {}, true],
    ['a printed record with other words', leaf('printed'), { amountInWords: 'By hand' }, false],
    ['a cleared record with another date', leaf('cleared'), { date: '2026-07-01' }, false],
  ])('saveUpdatesRecord: %s', (_case, bound, change, updates) => {
    const state = bound ? statesFrom(bound, change) : withForm(freshState(), { ...filled, id: 'rec-gone' });
    expect(saveUpdatesRecord(state)).toBe(updates);
  });

  it('the same cheque printed again is recorded in place with the new print time', () => {
    const printed = leaf('printed');
    const later = '2026-06-15T05:00:00.000Z';
    const { state } = recordPrinted(statesFrom(printed, {}), undefined, clockAt(later));
    expect(state.records.map((r) => r.id)).toEqual(['rec-0', printed.id]);
    expect(state.records[1]).toEqual({ ...printed, printedAt: later });
    expect(state.chequeData.id).toBe(printed.id);
  });

  it.each<RecordStatus>(['printed', 'cleared', 'cancelled'])('saving an unchanged %s record updates it in place and keeps its status and print time', (status) => {
    const bound = leaf(status);
    const { state, toast } = saveCheque(statesFrom(bound, sameWordsSpaced), clockAt(T0));
    expect(state.records.map((r) => r.id)).toEqual(['rec-0', bound.id]);
    expect(state.records[1]).toEqual({ ...bound, ...sameWordsSpaced });
    expect(toast).toBe(MESSAGES.chequeUpdated(bound.payee));
  });

  it('a form changed while its print ran: the printed cheque gets the new record, the form stays as it is', () => {
    const printed = leaf('printed');
    const sent = { ...formOf(printed), payee: 'Beta Holdings' };
    const state = { ...statesFrom(printed, { payee: 'Gamma Co' }) };
    const { state: next } = recordPrinted(state, sent, clockAt(T0));
    expect(next.records.map((r) => [r.id, r.payee])).toEqual([[NEW_ID, 'Beta Holdings'], ['rec-0', 'Older'], [printed.id, printed.payee]]);
    expect(next.chequeData).toEqual(state.chequeData);
  });

  it('Alpha printed, then Beta printed from the same form, then Beta edited and saved unchanged: both leaves stay printed', () => {
    const clock = clockAt(T0);
    let state = withForm(freshState(clock), { payee: 'Alpha Traders', amount: 1000, amountInWords: 'words' });
    state = recordPrinted(state, undefined, clock).state;
    clock.set('2026-06-15T05:00:00.000Z');
    state = recordPrinted(withForm(state, { payee: 'Beta Holdings', amount: 2000 }), undefined, clock).state;
    state = saveCheque(loadRecord(state, state.records[0]).state, clock).state;
    expect(state.records.map((r) => [r.payee, r.amount, r.status])).toEqual([
      ['Beta Holdings', 2000, 'printed'],
      ['Alpha Traders', 1000, 'printed'],
    ]);
  });
});

describe('rememberPayee', () => {
  const thirty = Array.from({ length: 30 }, (_, i) => `Payee ${i + 1}`);
  it.each<[string, readonly string[], string, readonly string[]]>([
    ['two characters', DEFAULT_PAYEES, 'AB', DEFAULT_PAYEES],
    ['three characters', DEFAULT_PAYEES, 'ABC', ['ABC', ...DEFAULT_PAYEES]],
    ['blanks around a name', DEFAULT_PAYEES, '  Dialog  ', ['Dialog', ...DEFAULT_PAYEES]],
    ['three blanks', DEFAULT_PAYEES, '   ', DEFAULT_PAYEES],
    ['a listed name', DEFAULT_PAYEES, 'Sri Lanka Telecom', DEFAULT_PAYEES],
    ['another letter case', DEFAULT_PAYEES, 'sri lanka telecom', ['sri lanka telecom', ...DEFAULT_PAYEES]],
    ['the 31st name', thirty, 'New One', ['New One', ...thirty.slice(0, 29)]],
  ])('%s', (_case, before, payee, after) => {
    expect(rememberPayee(before, payee)).toEqual(after);
  });

  it('saves the payee as typed and remembers it trimmed, written before the register', () => {
    const state = withForm(freshState(), { ...filled, payee: '  Dialog Axiata ' });
    const { state: next, writes } = saveCheque(state, clockAt(T0));
    expect(next.records[0].payee).toBe('  Dialog Axiata ');
    expect(next.savedPayees[0]).toBe('Dialog Axiata');
    expect(writes.map((w) => w.key)).toEqual([STORAGE_KEYS.payees, STORAGE_KEYS.records]);
  });

  it('saves a payee of three blanks without remembering it', () => {
    const { state: next, toast } = saveCheque(withForm(freshState(), { ...filled, payee: '   ' }), clockAt(T0));
    expect(next.records).toHaveLength(1);
    expect(next.savedPayees).toEqual(DEFAULT_PAYEES);
    expect(toast).toBe('Cheque for "   " saved to Register!');
  });
});

describe('register operations', () => {
  it('deleting the loaded record keeps the form, and the next save makes a new record', () => {
    const clock = clockAt(T0);
    const saved = saveCheque(withForm(freshState(clock), filled), clock).state;
    const deleted = deleteRecord(saved, saved.chequeData.id as string);
    expect(deleted.toast).toBe(MESSAGES.recordDeleted);
    expect(deleted.state.records).toEqual([]);
    expect(deleted.state.chequeData).toEqual({ ...saved.chequeData, id: undefined });
    expect('id' in deleted.state.chequeData).toBe(false);

    clock.set('2026-06-15T01:00:00.000Z');
    const again = saveCheque(deleted.state, clock).state;
    expect(again.records.map((r) => r.id)).toEqual([`rec-${Date.parse('2026-06-15T01:00:00.000Z')}`]);
  });

  it('deleting another record leaves the form bound', () => {
    const state = { ...withForm(freshState(), { id: 'rec-1' }), records: [record(), record({ id: 'rec-2' })] };
    const next = deleteRecord(state, 'rec-2').state;
    expect(next.records.map((r) => r.id)).toEqual(['rec-1']);
    expect(next.chequeData.id).toBe('rec-1');
  });

  it('changes only the status, printedAt included', () => {
    const printed = record({ status: 'printed', printedAt: T0 });
    const { state, toast } = updateRecordStatus({ ...freshState(), records: [printed] }, 'rec-1', 'cleared');
    expect(state.records).toEqual([{ ...printed, status: 'cleared' }]);
    expect(toast).toBe('Status updated to cleared');
  });

  it('loads a record into the form and its template', () => {
    const loaded = record({ bankId: 'custom-5', chequeNumber: '42', status: 'printed', printedAt: T0 });
    const state = freshState();
    const { state: next, toast, writes } = loadRecord(state, loaded);
    expect(next.activeTemplateId).toBe('custom-5');
    expect(next.chequeData).toEqual({
      id: 'rec-1',
      chequeNumber: '42',
      bankId: 'custom-5',
      chequeType: 'account_payee',
      date: '2026-06-15',
      payee: 'Sri Lanka Telecom',
      amount: 1500,
      amountInWords: loaded.amountInWords,
    });
    expect(toast).toBe('Loaded cheque for "Sri Lanka Telecom" into editor');
    expect(writes.map((w) => w.key)).toEqual([STORAGE_KEYS.activeTemplate]);
  });

  // Words typed by hand stay as stored, so a reprint prints them and an unchanged update keeps them.
  it.each<[string, string, 'western' | 'indian', boolean, boolean]>([
    ['hand-typed words, automatic mode before', 'One Thousand Five Hundred Rupees and Cents 00/100 Only', 'western', false, true],
    ['hand-typed words, manual mode before', 'One Thousand Five Hundred Rupees and Cents 00/100 Only', 'western', true, true],
    ['the amount\'s own words, manual mode before', 'One Thousand Five Hundred Rupees and Zero Cents Only', 'western', true, false],
    ['the own words with a stray blank', 'One Thousand Five Hundred Rupees and Zero Cents Only ', 'western', false, false],
    ['the own words of the other scale', 'One Thousand Five Hundred Rupees and Zero Cents Only', 'indian', false, false],
    ['western words for a lakh amount on the Indian scale', 'One Hundred Fifty Thousand Rupees and Zero Cents Only', 'indian', false, true],
  ])('loading a record with %s sets the words mode from its words', (_case, amountInWords, numberingScale, manualBefore, manual) => {
    const amount = amountInWords.startsWith('One Hundred Fifty') ? 150000 : 1500;
    const base = freshState();
    const state = { ...base, isManualWords: manualBefore, calibration: { ...base.calibration, numberingScale } };
    const next = loadRecord(state, record({ amount, amountInWords, status: 'printed', printedAt: T0 })).state;
    expect(next.isManualWords).toBe(manual);
    expect(next.chequeData.amountInWords).toBe(amountInWords);
  });

  it('never stores "undefined" as the active id for a record without a template id', () => {
    const old = { ...record(), bankId: undefined } as unknown as ReturnType<typeof record>;
    const { writes } = loadRecord(freshState(), old);
    expect(writes).toEqual([{ key: STORAGE_KEYS.activeTemplate, value: '' }]);
  });

  it('direct print loads the record and leaves only the print dialog open', () => {
    const state = { ...freshState(), isRegisterOpen: true };
    const { state: next, toast } = directPrint(state, record());
    expect(next.chequeData.id).toBe('rec-1');
    expect([next.isPrintDialogOpen, next.isRegisterOpen, next.isCalendarOpen]).toEqual([true, false, false]);
    expect(toast).toBe('Loaded cheque for "Sri Lanka Telecom" into editor');
  });

  it('a new cheque for a date changes only the date and closes the calendar', () => {
    const state = { ...withForm(freshState(), { ...filled, id: 'rec-1' }), isCalendarOpen: true };
    const { state: next, toast } = createForDate(state, '2026-07-01');
    expect(next.chequeData).toEqual({ ...state.chequeData, date: '2026-07-01' });
    expect(next.isCalendarOpen).toBe(false);
    expect(toast).toBe('Cheque date set to 2026-07-01');
  });

  it('clearing the form makes a new cheque for the shown template, dated the local today', () => {
    const state = { ...withForm(freshState(), { ...filled, id: 'rec-1', date: '2020-01-01' }), isManualWords: true };
    const { state: next, toast } = resetForm(state, clockAt(T0));
    expect(next.chequeData).toEqual({
      bankId: 'sri-lanka-cts-standard',
      chequeType: 'account_payee',
      date: '2026-06-15',
      payee: '',
      amount: null,
      amountInWords: '',
      chequeNumber: '',
    });
    expect(next.isManualWords).toBe(true);
    expect(toast).toBe(MESSAGES.formCleared);
  });

  it('forgets every entry of a saved payee and writes the list', () => {
    const state = { ...freshState(), savedPayees: ['A Co', 'B Co', 'A Co'] };
    const { state: next, writes } = deleteSavedPayee(state, 'A Co');
    expect(next.savedPayees).toEqual(['B Co']);
    expect(writes).toEqual([{ key: STORAGE_KEYS.payees, value: '["B Co"]' }]);
  });
});

describe('writes that fail', () => {
  const fullStorage = (): KeyValueStorage & { attempts: string[] } => {
    const attempts: string[] = [];
    return {
      attempts,
      getItem: () => null,
      setItem: (key) => {
        attempts.push(key);
        throw new DOMException('quota', 'QuotaExceededError');
      },
    };
  };

  it('keep the change, log the error and tell the user in place of the success message', () => {
    const storage = fullStorage();
    const logger = spyLogger();
    const { state, toast } = commit(saveCheque(withForm(freshState(), filled), clockAt(T0)), storage, logger);
    expect(state.records).toHaveLength(1);
    expect(toast).toBe(MESSAGES.saveFailed);
    expect(logger.error).toHaveBeenCalledWith(expect.stringContaining(STORAGE_KEYS.records), expect.any(DOMException));
  });

  it('are tried again at the next change of the same value', () => {
    const state = freshState();
    const failing = fullStorage();
    const first = commit(setCalibration(state, { ...state.calibration, horizontalOffset: 1 }), failing, spyLogger());
    expect(failing.attempts).toEqual([STORAGE_KEYS.calibration]);

    const working = memoryStorage();
    const second = commit(setCalibration(first.state, { ...first.state.calibration, horizontalOffset: 1.5 }), working, spyLogger());
    expect(second.toast).toBeUndefined();
    expect(JSON.parse(working.getItem(STORAGE_KEYS.calibration) as string).horizontalOffset).toBe(1.5);
  });
});
