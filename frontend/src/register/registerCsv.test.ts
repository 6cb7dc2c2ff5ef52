import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  CSV_HEADER,
  csvFileName,
  exportRegisterCsv,
  PREPARE_BUDGET_MS,
  prepareRegisterCsv,
  registerCsvFile,
  registerCsvText,
  REVOKE_DELAY_MS,
} from './registerCsv';
import { rec } from './testing/records';

// One line per trap: commas, quotes and line breaks in the quoted columns, a cheque number
// that needs quoting, an empty date, a missing and an empty cheque number, a missing amount.
const FIXTURE = [
  rec({
    id: 'rec-1765701000000', chequeNumber: '12,34', date: '2026-12-14',
    bankName: 'Bank "One", Colombo', payee: 'Line\nBreak "Q"', amount: 12.5,
    status: 'saved', chequeType: 'account_payee', createdAt: '2026-12-14T04:00:00.000Z',
  }),
  rec({
    id: 'rec-1765702000000', date: '', bankName: 'Amāna Bank', payee: 'ශ්‍රී ලංකා Stores',
    amount: 1234567.8, status: 'cancelled', chequeType: 'not_crossed',
    createdAt: '2026-12-13T10:20:30.456Z',
  }),
  rec({
    id: 'rec-1765703000000', chequeNumber: '', date: '2027-01-05', bankName: 'Sampath',
    payee: 'He said "hi"\r\nthen left', amount: undefined, status: 'printed', chequeType: 'crossed',
    createdAt: '2026-12-12T00:00:00.000Z', printedAt: '2026-12-12T00:00:01.000Z',
    bankId: 'not-exported', amountInWords: 'not exported',
  }),
  rec({
    id: 'rec-1765704000000', chequeNumber: 'A"7', date: '2026-11-30', bankName: 'BOC\nKandy',
    payee: 'Plain', amount: 0, status: 'cleared', chequeType: 'account_payee',
    createdAt: '2026-11-30T23:59:59.999Z',
  }),
];

const EXPECTED =
  'ID,Cheque No,Date,Bank,Payee,Amount (LKR),Status,Cheque Type,Created At\n' +
  'rec-1765701000000,"12,34",2026-12-14,"Bank ""One"", Colombo","Line\nBreak ""Q""",12.50,saved,account_payee,2026-12-14T04:00:00.000Z\n' +
  'rec-1765702000000,-,,"Amāna Bank","ශ්‍රී ලංකා Stores",1234567.80,cancelled,not_crossed,2026-12-13T10:20:30.456Z\n' +
  'rec-1765703000000,-,2027-01-05,"Sampath","He said ""hi""\r\nthen left",0.00,printed,crossed,2026-12-12T00:00:00.000Z\n' +
  'rec-1765704000000,"A""7",2026-11-30,"BOC\nKandy","Plain",0.00,cleared,account_payee,2026-11-30T23:59:59.999Z';

describe('registerCsvText', () => {
  it('writes the exact text for the fixture, in stored order, with no final line break', () => {
    expect(registerCsvText(FIXTURE)).toBe(EXPECTED);
  });

  // A normally plain column (the ID here) is quoted for each character that would break its line, at either
  // end as well as inside, and left bare for a look-alike that does not.
  it.each([
    ['a,b', '"a,b"'],
    ['a"b', '"a""b"'],
    ['a\nb', '"a\nb"'],
    ['a\rb', '"a\rb"'],
    [',ab', '",ab"'],
    ['ab"', '"ab"""'],
    ['a;b\tc', 'a;b\tc'],
  ])('quotes the ID %j as %j only when it must', (id, cell) => {
    const record = rec({
      id, chequeNumber: '7', date: '', bankName: 'B', payee: 'P', amount: 1, status: 'saved', chequeType: 'crossed', createdAt: 'c',
    });
    expect(registerCsvText([record]).slice(CSV_HEADER.length + 1)).toBe(`${cell},7,,"B","P",1.00,saved,crossed,c`);
  });

  // A spreadsheet runs a cell that starts with =, +, -, @, a tab or a CR as a formula: such a text cell opens
  // as text behind an apostrophe, inside its quotes where it has them; the amount stays a bare number.
  const line = (extra: Parameters<typeof rec>[0]) =>
    registerCsvText([rec({ id: 'rec-1', chequeNumber: '7', date: '2026-12-14', bankName: 'B', payee: 'P', amount: 1, status: 'saved', chequeType: 'crossed', createdAt: 'c', ...extra })])
      .slice(CSV_HEADER.length + 1);
  it.each<[string, Parameters<typeof rec>[0], string]>([
    ['a payee =1+1', { payee: '=1+1' }, `rec-1,7,2026-12-14,"B","'=1+1",1.00,saved,crossed,c`],
    ['a payee =HYPERLINK', { payee: '=HYPERLINK("http://x","y")' }, `rec-1,7,2026-12-14,"B","'=HYPERLINK(""http://x"",""y"")",1.00,saved,crossed,c`],
    ['a payee +', { payee: '+94 11 2345678' }, `rec-1,7,2026-12-14,"B","'+94 11 2345678",1.00,saved,crossed,c`],
    ['a payee -', { payee: '-2+3' }, `rec-1,7,2026-12-14,"B","'-2+3",1.00,saved,crossed,c`],
    ['a bank @', { bankName: '@SUM(1)' }, `rec-1,7,2026-12-14,"'@SUM(1)","P",1.00,saved,crossed,c`],
    ['a payee after a tab', { payee: '\t=1' }, `rec-1,7,2026-12-14,"B","'\t=1",1.00,saved,crossed,c`],
    ['a payee after a CR', { payee: '\r=1' }, `rec-1,7,2026-12-14,"B","'\r=1",1.00,saved,crossed,c`],
    ['a cheque number =', { chequeNumber: '=1+1' }, `rec-1,'=1+1,2026-12-14,"B","P",1.00,saved,crossed,c`],
    ['a cheque number that needs quotes too', { chequeNumber: '-1,2' }, `rec-1,"'-1,2",2026-12-14,"B","P",1.00,saved,crossed,c`],
    ['a stored date =', { date: '=NOW()' }, `rec-1,7,'=NOW(),"B","P",1.00,saved,crossed,c`],
    ['a stored status and type +', { status: '+x' as never, chequeType: '@y' as never }, `rec-1,7,2026-12-14,"B","P",1.00,'+x,'@y,c`],
    ['a sign inside the text', { payee: 'A=B', bankName: 'Bank-1' }, `rec-1,7,2026-12-14,"Bank-1","A=B",1.00,saved,crossed,c`],
    ['no cheque number: the dash stays bare', { chequeNumber: '' }, `rec-1,-,2026-12-14,"B","P",1.00,saved,crossed,c`],
    ['a stored negative amount: a number', { amount: -5 }, `rec-1,7,2026-12-14,"B","P",-5.00,saved,crossed,c`],
    ['a stored amount a hair below zero', { amount: -0.001 }, `rec-1,7,2026-12-14,"B","P",0.00,saved,crossed,c`],
  ])('%s', (_case, extra, cells) => {
    expect(line(extra)).toBe(cells);
  });

  it('is the header alone for an empty list', () => {
    expect(registerCsvText([])).toBe('ID,Cheque No,Date,Bank,Payee,Amount (LKR),Status,Cheque Type,Created At');
  });
});

describe('csvFileName', () => {
  it('carries the register day', () => {
    expect(csvFileName('2026-12-14')).toBe('cheque_register_2026-12-14.csv');
  });
});

// jsdom's Blob has no arrayBuffer(); FileReader reads it.
function readBytes(blob: Blob): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
}

describe('exportRegisterCsv', () => {
  let blobs: Blob[];
  let clicked: Array<{ href: string; download: string; attached: boolean; inHiddenHolder: boolean }>;

  beforeEach(() => {
    blobs = [];
    clicked = [];
    vi.useFakeTimers();
    // jsdom has no object URLs; record what the page hands over.
    Object.assign(URL, {
      createObjectURL: vi.fn((b: Blob) => {
        blobs.push(b);
        return `blob:test/${blobs.length}`;
      }),
      revokeObjectURL: vi.fn(),
    });
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      const holder = this.parentElement;
      clicked.push({
        href: this.href,
        download: this.download,
        attached: document.body.contains(this),
        inHiddenHolder: holder !== null && holder !== document.body && holder.hidden,
      });
    });
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('downloads UTF-8 bytes without a BOM through a temporary link, revoking the URL only later', async () => {
    expect(exportRegisterCsv(FIXTURE, '2026-12-14')).toBe(true);

    expect(clicked).toEqual([
      { href: 'blob:test/1', download: 'cheque_register_2026-12-14.csv', attached: true, inHiddenHolder: true },
    ]);
    expect(document.querySelectorAll('a').length).toBe(0);
    expect(URL.revokeObjectURL).not.toHaveBeenCalled();
    vi.advanceTimersByTime(REVOKE_DELAY_MS);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:test/1');

    vi.useRealTimers();
    expect(blobs[0].type).toBe('text/csv;charset=utf-8;');
    const bytes = await readBytes(blobs[0]);
    expect([...bytes]).toEqual([...new TextEncoder().encode(EXPECTED)]);
    expect([...bytes.slice(0, 3)]).not.toEqual([0xef, 0xbb, 0xbf]);
  });

  it('does nothing for an empty register', () => {
    expect(exportRegisterCsv([], '2026-12-14')).toBe(false);
    expect(clicked).toEqual([]);
    expect(URL.createObjectURL).not.toHaveBeenCalled();
  });
});

const textOf = async (blob: Blob) => new TextDecoder().decode(await readBytes(blob));

// Many records, each a copy of a fixture trap with its own id: more lines than one block.
const MANY = Array.from({ length: 1234 }, (_, i) => ({ ...FIXTURE[i % FIXTURE.length], id: `rec-${1765800000000 + i}` }));

/**
 * A pause that lets `count` idle periods pass, then holds the preparation until `resume()`;
 * `holding` settles once the preparation waits there.
 */
function periods(count: number) {
  let left = count;
  let resume = () => {};
  let hold = () => {};
  const held = new Promise<void>((r) => (resume = r));
  const idle = {
    asked: 0,
    holding: new Promise<void>((r) => (hold = r)),
    pause: () => {
      idle.asked++;
      if (left-- > 0) return Promise.resolve();
      hold();
      return held;
    },
    resume: () => resume(),
  };
  return idle;
}

// A clock on which every reading is a whole budget later: each idle period writes one block.
function steppingClock() {
  let t = 0;
  return () => (t += PREPARE_BUDGET_MS);
}

describe('the export file made ahead', () => {
  it.each([
    ['not prepared at all', 0],
    ['prepared in part', 3],
    ['prepared whole', 1000],
  ])('holds the exact text when %s', async (_, count) => {
    const records = [...MANY];
    const idle = periods(count);
    const done = prepareRegisterCsv(records, idle.pause, steppingClock());
    await Promise.race([idle.holding, done]);
    const file = registerCsvFile(records);
    expect(file.type).toBe('text/csv;charset=utf-8;');
    expect(await textOf(file)).toBe(registerCsvText(records));
    idle.resume();
    await done;
    expect(registerCsvFile(records)).toBe(file);
  });

  it('is never the file of an older list: a changed record shows in the next export', async () => {
    const before = [...MANY];
    await prepareRegisterCsv(before, () => Promise.resolve());
    const after = before.map((r, i) => (i === 700 ? { ...r, status: 'cleared' as const } : r));
    expect(await textOf(registerCsvFile(after))).toBe(registerCsvText(after));
    expect(registerCsvText(after)).not.toBe(registerCsvText(before));
    // And back: the older list is written again, not taken from the newer one.
    expect(await textOf(registerCsvFile(before))).toBe(registerCsvText(before));
  });

  it('stops a preparation whose list was replaced, without another idle period, leaving the newer file whole', async () => {
    const older = [...MANY];
    const newer = MANY.slice(1);
    const idle = periods(2);
    const stopped = prepareRegisterCsv(older, idle.pause, steppingClock());
    await idle.holding;
    const prepared = prepareRegisterCsv(newer, () => Promise.resolve());
    idle.resume();
    await Promise.all([stopped, prepared]);
    expect(idle.asked).toBe(3);
    expect(await textOf(registerCsvFile(newer))).toBe(registerCsvText(newer));
  });
});
