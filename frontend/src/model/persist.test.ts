import { describe, expect, it } from 'vitest';
import { MESSAGES } from './messages';
import { STORAGE_KEYS } from './constants';
import { failureMessage, folderSpaceOf, performWrites, ROOM_MARGIN_BYTES, roomNeeded, roomVerdict, storedMarks, type StorageWrite } from './persist';
import { memoryStorage } from './storage';
import { spyLogger } from './testing/fixtures';

const FOLDER = '/home/u/.local/share/lk.vantrel.desktop';
const records = (characters: number): StorageWrite => ({ key: 'cheque_desktop_records', value: 'x'.repeat(characters) });
const keyLength = 'cheque_desktop_records'.length;

describe('room on the data folder\'s disk', () => {
  // 1,000 characters of value: 4 bytes a character (UTF-16, journal and database) and the margin.
  const needed = 4 * (keyLength + 1000) + ROOM_MARGIN_BYTES;
  it.each([
    { label: 'no word from the host', free: undefined, writes: [records(1000)], refused: false },
    { label: 'exactly the room needed', free: needed, writes: [records(1000)], refused: false },
    { label: 'a byte less', free: needed - 1, writes: [records(1000)], refused: true },
    { label: 'a full disk', free: 0, writes: [records(1000)], refused: true },
    { label: 'room for the margin only', free: ROOM_MARGIN_BYTES, writes: [records(1)], refused: true },
    { label: 'nothing to write on a full disk', free: 0, writes: [], refused: false },
    { label: 'a batch counts whole', free: needed, writes: [records(600), records(400)], refused: true },
  ])('$label: refused $refused', ({ free, writes, refused }) => {
    const space = free === undefined ? undefined : { folder: FOLDER, freeBytes: free };
    expect(roomVerdict(space, writes)).toEqual(refused ? { kind: 'diskFull', folder: FOLDER } : undefined);
  });

  it('the room needed grows with every character written', () => {
    expect(roomNeeded([records(0)])).toBe(4 * keyLength + ROOM_MARGIN_BYTES);
    expect(roomNeeded([records(10), records(10)]) - roomNeeded([records(10)])).toBe(4 * (keyLength + 10));
  });

  it('nothing reaches a full disk, and the failure is logged with the keys', () => {
    const storage = memoryStorage({ cheque_desktop_records: '[]' });
    const logger = spyLogger();
    const failure = performWrites([records(5)], storage, logger, { folder: FOLDER, freeBytes: 100 });
    expect(failure).toEqual({ kind: 'diskFull', folder: FOLDER });
    expect(storage.dump()).toEqual({ cheque_desktop_records: '[]' });
    expect(logger.error).toHaveBeenCalledWith(expect.stringContaining(FOLDER), ['cheque_desktop_records']);
  });

  it('after a start on a full disk nothing is written, whatever the room now', () => {
    const storage = memoryStorage({ cheque_desktop_records: '[{"id":"rec-1"}]' });
    const failure = performWrites([records(5)], storage, spyLogger(), { folder: FOLDER, freeBytes: 1e9 }, FOLDER);
    expect(failure).toEqual({ kind: 'startedFull', folder: FOLDER });
    expect(storage.dump()).toEqual({ cheque_desktop_records: '[{"id":"rec-1"}]' });
    expect(performWrites([], storage, spyLogger(), undefined, FOLDER)).toBeUndefined();
  });

  it('with room, or without a word, the writes are made; a refused write is a storage failure', () => {
    const storage = memoryStorage();
    expect(performWrites([records(2)], storage, spyLogger(), { folder: FOLDER, freeBytes: 1e9 })).toBeUndefined();
    expect(performWrites([{ key: 'cheque_desktop_payees', value: '[]' }], storage, spyLogger())).toBeUndefined();
    expect(storage.dump()).toEqual({ cheque_desktop_records: 'xx', cheque_desktop_payees: '[]' });
    const refusing = { getItem: () => null, setItem: () => { throw new Error('QuotaExceededError'); } };
    expect(performWrites([records(2)], refusing, spyLogger(), { folder: FOLDER, freeBytes: 1e9 })).toEqual({ kind: 'storage' });
  });

  it.each([
    { failure: { kind: 'storage' as const }, printRecord: false, text: MESSAGES.saveFailed },
    { failure: { kind: 'storage' as const }, printRecord: true, text: MESSAGES.saveFailed },
    {
      failure: { kind: 'diskFull' as const, folder: FOLDER },
      printRecord: false,
      text: `Could not save: the disk that holds the data folder ${FOLDER} is full. Free some space there, then make the change again.`,
    },
    {
      failure: { kind: 'diskFull' as const, folder: FOLDER },
      printRecord: true,
      text: `The cheque was printed, but its record could not be stored: the disk that holds the data folder ${FOLDER} is full.`,
    },
    {
      failure: { kind: 'startedFull' as const, folder: FOLDER },
      printRecord: false,
      text:
        `Could not save: the disk that holds the data folder ${FOLDER} was too full as Vantrel started to store the register ` +
        'again. The cheques shown are the stored ones; nothing more is stored until Vantrel is started again with space free there.',
    },
    {
      failure: { kind: 'startedFull' as const, folder: FOLDER },
      printRecord: true,
      text:
        `The cheque was printed, but its record could not be stored: the disk that holds the data folder ${FOLDER} was too full ` +
        'as Vantrel started to store the register again. The cheques shown are the stored ones; nothing more is stored until ' +
        'Vantrel is started again with space free there.',
    },
  ])('the message for $failure.kind, print record $printRecord', ({ failure, printRecord, text }) => {
    expect(failureMessage(failure, printRecord)).toBe(text);
  });

  it.each([
    [{ folder: FOLDER, freeBytes: 12 }, { folder: FOLDER, freeBytes: 12 }],
    [{ folder: FOLDER, freeBytes: 0, extra: 1 }, { folder: FOLDER, freeBytes: 0 }],
    [{ folder: FOLDER, freeBytes: '12' }, undefined],
    [{ freeBytes: 12 }, undefined],
    [{ folder: FOLDER, freeBytes: Number.NaN }, undefined],
    [null, undefined],
    ['Command get_data_folder_space not found', undefined],
  ])('the host answer %j reads as %j', (answer, space) => {
    expect(folderSpaceOf(answer)).toEqual(space);
  });
});

// The same figures as the host's test of its marks: the two sides must agree to the bit.
describe('storedMarks', () => {
  it.each([
    ['', 0, 2166136261],
    ['x', 1, 4245442695],
    ['[{"payee":"Yak"}]', 17, 1639909200],
    ['Rs. 1,500/= déjà', 16, 1270967257],
    ['😀', 2, 3409036472],
  ])('%j', (value, length, hash) => {
    expect(storedMarks([{ key: STORAGE_KEYS.records, value }])).toEqual([{ key: STORAGE_KEYS.records, length, hash }]);
  });

  it('marks the last value written under a key', () => {
    const writes = [
      { key: STORAGE_KEYS.records, value: 'old' },
      { key: STORAGE_KEYS.templates, value: '' },
      { key: STORAGE_KEYS.records, value: 'x' },
    ];
    expect(storedMarks(writes).map((m) => [m.key, m.length])).toEqual([[STORAGE_KEYS.records, 1], [STORAGE_KEYS.templates, 0]]);
  });
});
