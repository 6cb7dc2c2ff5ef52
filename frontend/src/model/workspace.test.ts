import { describe, expect, it } from 'vitest';
import { DEFAULT_CALIBRATION, DEFAULT_PAYEES, STANDARD_TEMPLATE, STORAGE_KEYS } from './constants';
import { commitWrites } from './persist';
import { memoryStorage, type KeyValueStorage } from './storage';
import { clockAt, COLOMBO_EARLY_15TH, spyLogger } from './testing/fixtures';
import { loadWorkspace } from './workspace';

const clock = clockAt(COLOMBO_EARLY_15TH);

function start(initial: Record<string, string> = {}, storage = memoryStorage(initial)) {
  const logger = spyLogger();
  const result = loadWorkspace(storage, { ...clock, logger });
  return { ...result, storage, logger };
}

describe('first start with empty storage', () => {
  it('loads the built-in values and a new cheque dated the local today', () => {
    const { state, toast } = start();
    expect(state.templates).toEqual([STANDARD_TEMPLATE]);
    expect(state.templates[0].fields.date).toMatchObject({ x: 120.5, y: 7.5 });
    expect(state.activeTemplateId).toBe('sri-lanka-cts-standard');
    expect(state.calibration).toEqual(DEFAULT_CALIBRATION);
    expect(state.savedPayees).toEqual(DEFAULT_PAYEES);
    expect(state.records).toEqual([]);
    expect(state.chequeData).toEqual({
      bankId: 'sri-lanka-cts-standard',
      chequeType: 'account_payee',
      date: '2026-06-15',
      payee: '',
      amount: null,
      amountInWords: '',
    });
    expect(toast).toBeUndefined();
  });

  it('writes register, templates, active id and calibration after the first drawing, never the payees', () => {
    const { state, writesAfterFirstDrawing, storage, logger } = start();
    expect(writesAfterFirstDrawing.map((w) => w.key)).toEqual([
      STORAGE_KEYS.records,
      STORAGE_KEYS.templates,
      STORAGE_KEYS.activeTemplate,
      STORAGE_KEYS.calibration,
    ]);
    expect(commitWrites(writesAfterFirstDrawing, storage, logger)).toBe(true);
    const stored = storage.dump();
    expect(Object.keys(stored).sort()).toEqual(
      [STORAGE_KEYS.records, STORAGE_KEYS.templates, STORAGE_KEYS.activeTemplate, STORAGE_KEYS.calibration].sort(),
    );
    expect(stored[STORAGE_KEYS.activeTemplate]).toBe('sri-lanka-cts-standard');
    expect(stored[STORAGE_KEYS.records]).toBe('[]');
    expect(stored[STORAGE_KEYS.calibration]).toBe(JSON.stringify(state.calibration));
    expect(stored[STORAGE_KEYS.templates]).not.toMatch(/\s"|":\s/);
  });

  it('uses the first template for a stored active id that no template has, keeping the id', () => {
    const { state } = start({ [STORAGE_KEYS.activeTemplate]: 'custom-gone' });
    expect(state.activeTemplateId).toBe('custom-gone');
    expect(state.chequeData.bankId).toBe('sri-lanka-cts-standard');
  });
});

describe('unreadable stored values are copied aside before the write-back', () => {
  const unreadable: Array<[string, string, string, string]> = [
    ['register', STORAGE_KEYS.records, 'register', '[{"id":"rec-1","payee":"Ceylon'],
    ['register of the wrong shape', STORAGE_KEYS.records, 'register', '{"id":"rec-1"}'],
    ['register with a bad element', STORAGE_KEYS.records, 'register', '[null,{"id":"rec-1"}]'],
    ['template list', STORAGE_KEYS.templates, 'template list', '[{"id":'],
    ['calibration', STORAGE_KEYS.calibration, 'calibration', '{"horizontalOffset":'],
  ];

  it.each(unreadable)('%s', (_case, key, what, text) => {
    const { toast, storage, writesAfterFirstDrawing, logger } = start({ [key]: text });
    expect(storage.getItem(`${key}_backup`)).toBe(text);
    expect(toast).toBe(`The stored ${what} could not be read; a copy was kept in ${key}_backup.`);
    expect(logger.error).toHaveBeenCalled();
    commitWrites(writesAfterFirstDrawing, storage, logger);
    expect(storage.getItem(`${key}_backup`)).toBe(text);
  });

  const key = STORAGE_KEYS.records;
  const backups = (storage: { dump(): Record<string, string> }) =>
    Object.fromEntries(Object.entries(storage.dump()).filter(([k]) => k.includes('_backup')));

  it.each<[string, Record<string, string>, string, Record<string, string>]>([
    ['beside an earlier, different copy', { [`${key}_backup`]: '[old' }, `${key}_backup_2`,
      { [`${key}_backup`]: '[old', [`${key}_backup_2`]: '[oops' }],
    ['beside two earlier copies', { [`${key}_backup`]: '[old', [`${key}_backup_2`]: '[older' }, `${key}_backup_3`,
      { [`${key}_backup`]: '[old', [`${key}_backup_2`]: '[older', [`${key}_backup_3`]: '[oops' }],
    ['where an earlier start already copied this same text', { [`${key}_backup`]: '[old', [`${key}_backup_2`]: '[oops' },
      `${key}_backup_2`, { [`${key}_backup`]: '[old', [`${key}_backup_2`]: '[oops' }],
  ])('keeps every unreadable text, never over another copy: %s', (_case, earlier, where, after) => {
    const { toast, storage, writesAfterFirstDrawing, logger } = start({ [key]: '[oops', ...earlier });
    expect(toast).toBe(`The stored register could not be read; a copy was kept in ${where}.`);
    commitWrites(writesAfterFirstDrawing, storage, logger);
    expect(backups(storage)).toEqual(after);
    expect(storage.getItem(key)).toBe('[]');
  });

  it('tells where each of several unreadable values was kept', () => {
    const { toast } = start({ [key]: '[oops', [STORAGE_KEYS.calibration]: '{', [`${STORAGE_KEYS.calibration}_backup`]: '{"a":' });
    expect(toast).toBe(
      `The stored register could not be read; a copy was kept in ${key}_backup. ` +
        `The stored calibration could not be read; a copy was kept in ${STORAGE_KEYS.calibration}_backup_2.`,
    );
  });

  it('says so, and does not overwrite the original, when the copy cannot be written', () => {
    const items = memoryStorage({ [STORAGE_KEYS.records]: '[oops', [`${STORAGE_KEYS.records}_backup`]: '[old' });
    const refusingCopies: KeyValueStorage = {
      getItem: (key) => items.getItem(key),
      setItem: (key, value) => {
        if (key.includes('_backup')) throw new DOMException('full', 'QuotaExceededError');
        items.setItem(key, value);
      },
    };
    const { toast, writesAfterFirstDrawing, state } = start({}, refusingCopies as never);
    expect(state.records).toEqual([]);
    expect(toast).toBe(
      'The stored register could not be read, and no copy could be written (local storage is full or unavailable): it is replaced at its next change.',
    );
    expect(writesAfterFirstDrawing.map((w) => w.key)).not.toContain(STORAGE_KEYS.records);
    commitWrites(writesAfterFirstDrawing, refusingCopies, spyLogger());
    expect(items.getItem(STORAGE_KEYS.records)).toBe('[oops');
    expect(items.getItem(`${STORAGE_KEYS.records}_backup`)).toBe('[old');
  });

  it.each<[string, Record<string, string>]>([
    ['readable values', { [STORAGE_KEYS.records]: '[]', [STORAGE_KEYS.calibration]: '{}', [STORAGE_KEYS.templates]: '[]' }],
    ['retired templates only', { [STORAGE_KEYS.templates]: '[{"id":"standard-1-3-a4"}]' }],
    ['an unreadable payee list', { [STORAGE_KEYS.payees]: 'nope' }],
  ])('makes no copy of %s', (_case, initial) => {
    const { toast, storage } = start(initial);
    expect(Object.keys(storage.dump()).filter((key) => key.endsWith('_backup'))).toEqual([]);
    expect(toast).toBeUndefined();
  });

  it('treats a storage that throws on reading as empty', () => {
    const throwing: KeyValueStorage = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {},
    };
    const { state, logger } = start({}, throwing as never);
    expect(state.templates).toEqual([STANDARD_TEMPLATE]);
    expect(logger.error).toHaveBeenCalled();
  });
});
