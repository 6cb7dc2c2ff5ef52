// @vitest-environment node
import { describe, expect, test } from 'vitest';
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE } from '../model/constants';
import type { ChequeData, ChequeTemplate, PrinterCalibration } from '../model/types';
import { amountToWords } from '../texts/words';
import { buildChequeJob } from './cheque';
import { PdfInputError } from './page';
import { readPdf, type PageLine, type PageText, type ReadPage } from './testing/readPdf';
import { inkBox, pdftotextWords, renderGray } from './testing/poppler';

const MM = 25.4 / 72;

const REFERENCE: ChequeData = {
  bankId: STANDARD_TEMPLATE.id,
  chequeType: 'account_payee',
  date: '2025-06-15',
  payee: 'Sri Lanka Telecom',
  amount: 1234.5,
  amountInWords: amountToWords(1234.5),
};

type TemplateEdit = (t: ChequeTemplate) => void;

function template(edit?: TemplateEdit): ChequeTemplate {
  const t = structuredClone(STANDARD_TEMPLATE) as ChequeTemplate;
  edit?.(t);
  return t;
}

async function compose(
  options: {
    data?: Partial<ChequeData>;
    template?: TemplateEdit;
    calibration?: Partial<PrinterCalibration> | Record<string, unknown>;
    feed?: string;
    tray?: string;
  } = {},
): Promise<ReadPage> {
  const job = await buildChequeJob(
    { ...REFERENCE, ...options.data } as ChequeData,
    template(options.template),
    { ...DEFAULT_CALIBRATION, ...options.calibration } as PrinterCalibration,
    options.feed,
    options.tray,
  );
  return readPdf(job.bytes);
}

function expectAt(actual: { x: number; y: number }, [x, y]: readonly number[], tolerance = 0.05) {
  expect(Math.abs(actual.x - x), `x ${actual.x} against ${x}`).toBeLessThanOrEqual(tolerance);
  expect(Math.abs(actual.y - y), `y ${actual.y} against ${y}`).toBeLessThanOrEqual(tolerance);
}

function expectLine(line: PageLine, from: readonly number[], to: readonly number[]) {
  expectAt({ x: line.x1, y: line.y1 }, from, 0.01);
  expectAt({ x: line.x2, y: line.y2 }, to, 0.01);
}

/** Every text and line of `moved` lies (dx, dy) from its twin in `base`. */
function expectAllMoved(base: ReadPage, moved: ReadPage, dx: number, dy: number) {
  expect(moved.texts.map((t) => t.str)).toEqual(base.texts.map((t) => t.str));
  moved.texts.forEach((t, i) => expectAt(t, [base.texts[i].x + dx, base.texts[i].y + dy], 0.001));
  expect(moved.lines).toHaveLength(base.lines.length);
  moved.lines.forEach((l, i) => {
    const b = base.lines[i];
    expectLine(l, [b.x1 + dx, b.y1 + dy], [b.x2 + dx, b.y2 + dy]);
  });
}

const strings = (page: ReadPage) => page.texts.map((t) => t.str);
const textOf = (page: ReadPage, str: string): PageText => {
  const found = page.texts.find((t) => t.str === str);
  if (!found) throw new Error(`no text "${str}" among ${JSON.stringify(strings(page))}`);
  return found;
};

// The reference cheque, each text's start point on the page in millimetres from the top-left corner.
// Leaf start points: digit i at 122.224 + 6.2 i, 12.305; payee 18, 24.248; words 18, 34.298 and 40.498;
// figures 125, 42.048; crossing text about 8.07, 16.864.
const REFERENCE_TEXTS: [string, string, number][] = [
  ['A/C PAYEE ONLY', 'Helvetica-Bold', 7],
  ['1', 'Courier-Bold', 13],
  ['5', 'Courier-Bold', 13],
  ['0', 'Courier-Bold', 13],
  ['6', 'Courier-Bold', 13],
  ['2', 'Courier-Bold', 13],
  ['5', 'Courier-Bold', 13],
  ['** Sri Lanka Telecom **', 'Helvetica', 12.5],
  ['** One Thousand Two Hundred Thirty Four Rupees', 'Helvetica', 11],
  ['and Fifty Cents Only **', 'Helvetica', 11],
  ['** 1,234.50 **', 'Helvetica', 13.5],
];

const FEEDS = {
  'date-first': {
    angle: 90,
    starts: [
      [76.864, 171.93],
      [72.305, 57.776],
      [72.305, 51.576],
      [72.305, 45.376],
      [72.305, 39.176],
      [72.305, 20.576],
      [72.305, 14.376],
      [84.248, 162],
      [94.298, 162],
      [100.498, 162],
      [102.048, 55],
    ],
    lines: [
      [[77, 177.5], [60, 155.5]],
      [[84, 177.5], [60, 146.5]],
    ],
  },
  horizontal: {
    angle: 0,
    starts: [
      [23.07, 16.864],
      [137.224, 12.305],
      [143.424, 12.305],
      [149.624, 12.305],
      [155.824, 12.305],
      [174.424, 12.305],
      [180.624, 12.305],
      [33, 24.248],
      [33, 34.298],
      [33, 40.498],
      [140, 42.048],
    ],
    lines: [
      [[17.5, 17], [39.5, 0]],
      [[17.5, 24], [48.5, 0]],
    ],
  },
} as const;

describe('the reference cheque', () => {
  test.each(Object.entries(FEEDS))('%s, centred', async (feed, want) => {
    const page = await compose({ feed, tray: 'center' });
    expect(page.texts.map((t) => [t.str, t.font, +t.sizePt.toFixed(6)])).toEqual(REFERENCE_TEXTS);
    page.texts.forEach((t, i) => {
      const crossing = i === 0;
      expectAt(t, want.starts[i], crossing ? 0.2 : 0.05);
      expect(t.angle).toBeCloseTo(want.angle + (crossing ? 37.6 : 0), 6);
      expect(t.mirrored).toBe(false);
      expect(t.color).toEqual([0, 0, 0]);
    });
    expect(page.lines).toHaveLength(2);
    page.lines.forEach((l, i) => {
      expectLine(l, want.lines[i][0], want.lines[i][1]);
      expect(l.widthMm).toBeCloseTo(0.45, 6);
      expect(l.color).toEqual([0, 0, 0]);
    });
    expect(page.rects).toEqual([]);
  });

  test('poppler finds the same words where PDF.js does (upright feed)', async () => {
    const job = await buildChequeJob(REFERENCE, STANDARD_TEMPLATE, DEFAULT_CALIBRATION, 'horizontal', 'center');
    const words = pdftotextWords(job.bytes);
    const first = (text: string, near: number) => words.find((w) => w.text === text && Math.abs(w.xMin - near) < 1);
    expect(first('**', 33)?.xMin).toBeCloseTo(33, 1);
    expect(first('1', 137.224)?.xMin).toBeCloseTo(137.224, 1);
    expect(first('**', 140)?.xMin).toBeCloseTo(140, 1);
    expect(words.map((w) => w.text)).toEqual(expect.arrayContaining(['Sri', 'Lanka', 'Telecom', 'Rupees', '1,234.50']));
  });

  test('the stored feed style is used when the caller gives none', async () => {
    // The default calibration stores date-first.
    expectAt(textOf(await compose(), '** Sri Lanka Telecom **'), [84.248, 162]);
  });

  test('the job is always an A4 page, whatever the feed and tray', async () => {
    for (const feed of ['horizontal', 'date-first', 'logo-first', 'vertical-left', 'odd']) {
      for (const tray of ['left', 'center', 'right']) {
        const job = await buildChequeJob(REFERENCE, STANDARD_TEMPLATE, DEFAULT_CALIBRATION, feed, tray);
        expect([job.widthMm, job.heightMm]).toEqual([210, 297]);
        expect(new TextDecoder().decode(job.bytes.slice(0, 5))).toBe('%PDF-');
      }
    }
  });
});

describe('trays and shifts', () => {
  test.each([
    ['date-first', 'left', -60, 0],
    ['date-first', 'right', 60, 0],
    ['horizontal', 'left', -15, 0],
    ['horizontal', 'right', 15, 0],
    ['date-first', 'sideways', 0, 0],
  ])('%s against the %s guide moves every mark by (%d, %d)', async (feed, tray, dx, dy) => {
    expectAllMoved(await compose({ feed, tray: 'center' }), await compose({ feed, tray }), dx, dy);
  });

  test('left and right trays put the payee where the leaf lies', async () => {
    expectAt(textOf(await compose({ feed: 'date-first', tray: 'left' }), '** Sri Lanka Telecom **'), [24.248, 162]);
    expectAt(textOf(await compose({ feed: 'date-first', tray: 'right' }), '** Sri Lanka Telecom **'), [144.248, 162]);
  });

  // h = 2 towards the leaf's right end, v = 1 towards its bottom edge, whatever the feed.
  test.each([
    ['date-first', 1, -2],
    ['horizontal', 2, 1],
  ])('%s: shifts h = 2, v = 1 move every mark along the leaf, by (%d, %d) on the page', async (feed, dx, dy) => {
    const base = await compose({ feed });
    const shifted = await compose({ feed, calibration: { horizontalOffset: 2, verticalOffset: 1 } });
    expectAllMoved(base, shifted, dx, dy);
  });
});

describe('what is drawn', () => {
  test.each([
    ['account_payee', 2, true],
    ['crossed', 2, false],
    ['not_crossed', 0, false],
    [undefined, 2, false],
    ['something else', 2, false],
  ])('crossing %s: %d lines, text %s', async (chequeType, lines, text) => {
    const page = await compose({ feed: 'horizontal', data: { chequeType: chequeType as ChequeData['chequeType'] } });
    expect(page.lines).toHaveLength(lines);
    expect(strings(page).includes('A/C PAYEE ONLY')).toBe(text);
  });

  test.each([
    ['stars on', true, 'Sri Lanka Telecom', 1234.5, '** Sri Lanka Telecom **', '** 1,234.50 **'],
    ['stars on, payee already framed', true, '** ABC **', 0, '** ABC **', '** 0.00 **'],
    ['stars off, framed payee unframed', false, '** ABC **', 1234.5, 'ABC', '1,234.50'],
    ['stars absent count as on', undefined, '  Padded  ', 5, '** Padded **', '** 5.00 **'],
  ])('%s', async (_name, addStarProtection, payee, amount, shownPayee, shownFigures) => {
    const page = await compose({
      feed: 'horizontal',
      data: { payee, amount, amountInWords: '' },
      calibration: { addStarProtection: addStarProtection as boolean },
    });
    expect(strings(page).slice(-2)).toEqual([shownPayee, shownFigures]);
  });

  test.each([
    ['skip year on', true, '2025-06-15', ['1', '5', '0', '6', '2', '5'], [0, 1, 2, 3, 6, 7]],
    ['skip year absent', undefined, '2025-06-15', ['1', '5', '0', '6', '2', '5'], [0, 1, 2, 3, 6, 7]],
    ['skip year off', false, '2025-06-15', ['1', '5', '0', '6', '2', '0', '2', '5'], [0, 1, 2, 3, 4, 5, 6, 7]],
    ['a short day part leaves its box empty', false, '2025-06-5', ['5', '0', '6', '2', '0', '2', '5'], [0, 2, 3, 4, 5, 6, 7]],
    ['an empty date', true, '', [], []],
  ])('%s', async (_name, skipPreprintedYear, date, digits, boxes) => {
    const page = await compose({ feed: 'horizontal', tray: 'left', data: { date }, calibration: { skipPreprintedYear } as object });
    const drawn = page.texts.filter((t) => t.font === 'Courier-Bold');
    expect(drawn.map((t) => t.str)).toEqual(digits);
    drawn.forEach((t, i) => expectAt(t, [122.224 + 6.2 * boxes[i], 12.305], 0.005));
    // Whatever the date, the rest of the cheque prints.
    expect(strings(page)).toContain('** Sri Lanka Telecom **');
  });

  test.each([
    ['a payee of spaces', { payee: '   ' }, '** Sri Lanka Telecom **'],
    ['an empty payee', { payee: '' }, '** Sri Lanka Telecom **'],
    ['a null amount', { amount: null }, '** 1,234.50 **'],
    ['an amount that is not a number', { amount: NaN }, '** 0.00 **'],
    ['empty words', { amountInWords: '' }, 'and Fifty Cents Only **'],
  ])('%s is not drawn, the rest is', async (_name, data, missing) => {
    const page = await compose({ feed: 'horizontal', data });
    expect(strings(page)).not.toContain(missing);
    expect(strings(page)).toContain('A/C PAYEE ONLY');
    expect(page.texts.length).toBeGreaterThanOrEqual(7);
  });

  test('a null amount prints no figures even with stars, the words still print', async () => {
    const page = await compose({ feed: 'horizontal', data: { amount: null } });
    expect(strings(page).filter((s) => s.includes('1,234') || s.includes('0.00'))).toEqual([]);
    expect(strings(page)).toContain('and Fifty Cents Only **');
  });

  test('font scale 1.2 multiplies every size and the words pitch, not the anchors', async () => {
    const page = await compose({ feed: 'horizontal', tray: 'left', calibration: { fontSizeScale: 1.2 } });
    expect(page.texts.map((t) => +t.sizePt.toFixed(6))).toEqual(REFERENCE_TEXTS.map(([, , size]) => +(size * 1.2).toFixed(6)));
    const payee = textOf(page, '** Sri Lanka Telecom **');
    expectAt(payee, [18, 20.5 + 0.85 * 15 * MM], 0.005);
    const lines = page.texts.filter((t) => t.sizePt > 13 && t.sizePt < 13.3);
    // The larger words wrap sooner inside the same 90 mm.
    expect(lines.map((t) => t.str)).toEqual(['** One Thousand Two Hundred Thirty Four', 'Rupees and Fifty Cents Only **']);
    expect(lines[1].y - lines[0].y).toBeCloseTo(7.44, 6);
    expectAt(lines[0], [18, 31 + 0.85 * 13.2 * MM], 0.005);
    expectAt(textOf(page, '1'), [123.6 - 0.3 * 15.6 * MM, 10.7 + 0.35 * 15.6 * MM], 0.005);
    // The lines do not grow with the text.
    expectLine(page.lines[0], [2.5, 17], [24.5, 0]);
    expect(page.lines[0].widthMm).toBeCloseTo(0.45, 6);
  });

  test.each([0, undefined])('a font scale of %s counts as 1', async (fontSizeScale) => {
    const page = await compose({ feed: 'horizontal', calibration: { fontSizeScale } as object });
    expect(page.texts.map((t) => +t.sizePt.toFixed(6))).toEqual(REFERENCE_TEXTS.map(([, , size]) => size));
  });
});

describe('the amount in words', () => {
  async function wordLines(amountInWords: string) {
    const page = await compose({ feed: 'horizontal', tray: 'left', data: { amountInWords }, calibration: { addStarProtection: false } });
    return page.texts.filter((t) => t.sizePt === 11 || Math.abs(t.sizePt - 11) < 1e-9);
  }

  test('typed line breaks start new lines; an empty paragraph keeps its pitch but draws nothing', async () => {
    const lines = await wordLines('Line one\r\n\nLine three\nLine four');
    expect(lines.map((t) => t.str)).toEqual(['Line one', 'Line three', 'Line four']);
    const top = 31 + 0.85 * 11 * MM;
    lines.forEach((t, i) => expectAt(t, [18, top + [0, 2, 3][i] * 6.2], 0.005));
  });

  test('a word wider than the wrap width is cut between characters and nothing is lost', async () => {
    // A Helvetica "W" at 11 pt is 3.664 mm: 20 fit after "Rupees ", 24 fill a line, 12 are left for
    // " Only". So many need more than two lines even at 7 pt, so they print at their own size.
    const lines = await wordLines(`Rupees ${'W'.repeat(80)} Only`);
    expect(lines.map((t) => t.str)).toEqual([`Rupees ${'W'.repeat(20)}`, 'W'.repeat(24), 'W'.repeat(24), `${'W'.repeat(12)} Only`]);
  });

  test('lines run on below the leaf when there are many', async () => {
    const lines = await wordLines(Array.from({ length: 12 }, (_, i) => `Line ${i}`).join('\n'));
    expect(lines).toHaveLength(12);
    expect(lines[11].y).toBeCloseTo(31 + 0.85 * 11 * MM + 11 * 6.2, 3);
  });
});

describe('values and their fallbacks', () => {
  // Upright against the left guide, so page millimetres are leaf millimetres.
  const at = { feed: 'horizontal', tray: 'left' };
  const top = (pt: number) => 0.85 * pt * MM;

  test.each<[string, TemplateEdit | undefined, Record<string, unknown> | undefined, string, [number, number], number]>([
    ['payee at 0 prints at 18, 20.5', (t) => Object.assign(t.fields.payee, { x: 0, y: 0, fontSize: 0 }), undefined, '** Sri Lanka Telecom **', [18, 20.5 + top(12.5)], 12.5],
    ['payee position given as text falls back', (t) => Object.assign(t.fields.payee, { x: '40' }), undefined, '** Sri Lanka Telecom **', [18, 20.5 + top(12.5)], 12.5],
    ['words at 0 print at 18, 31', (t) => Object.assign(t.fields.amountInWords, { x: 0, y: 0, fontSize: 0 }), undefined, '** One Thousand Two Hundred Thirty Four Rupees', [18, 31 + top(11)], 11],
    ['figures at 0 print at 125, 38', (t) => Object.assign(t.fields.amount, { x: 0, y: 0, fontSize: 0 }), undefined, '** 1,234.50 **', [125, 38 + top(13.5)], 13.5],
    ['figures at NaN print at 125, 38', (t) => Object.assign(t.fields.amount, { x: NaN }), undefined, '** 1,234.50 **', [125, 38 + top(13.5)], 13.5],
    ['a date at 0 prints at 0', (t) => Object.assign(t.fields.date, { x: 0, y: 0 }), undefined, '1', [3.1 - 1.376, 3.2 + 0.35 * 13 * MM], 13],
    ['a date size of 0 prints at 13', (t) => Object.assign(t.fields.date, { fontSize: 0 }), undefined, '1', [122.224, 12.305], 13],
    ['a missing date position falls back', (t) => Object.assign(t.fields.date, { x: undefined, y: null }), undefined, '1', [122.224, 12.305], 13],
    ['a crossing at 0 prints at 0', (t) => Object.assign(t.fields.crossing, { x: 0, y: 0 }), undefined, 'A/C PAYEE ONLY', [5.57, 16.864], 7],
    // Where every load puts the crossing, so the paper does not move for a template without one.
    ['no crossing placement puts it at 2.5, 0', (t) => delete (t.fields as Partial<ChequeTemplate['fields']>).crossing, undefined, 'A/C PAYEE ONLY', [8.07, 16.864], 7],
    ['shifts that are not numbers count as 0', undefined, { horizontalOffset: '3', verticalOffset: NaN }, '** Sri Lanka Telecom **', [18, 20.5 + top(12.5)], 12.5],
    ['a leaf size of 0 counts as 180 x 90', (t) => Object.assign(t, { width: 0, height: 0 }), undefined, '** Sri Lanka Telecom **', [18, 20.5 + top(12.5)], 12.5],
  ])('%s', async (_name, edit, calibration, str, start, size) => {
    const page = await compose({ ...at, template: edit, calibration });
    const t = textOf(page, str);
    expectAt(t, start, str === 'A/C PAYEE ONLY' ? 0.2 : 0.005);
    expect(t.sizePt).toBeCloseTo(size, 6);
  });

  test('a date pitch of 0 stacks the digits on the first box', async () => {
    const page = await compose({ ...at, template: (t) => (t.dateBoxPitch = 0) });
    const digits = page.texts.filter((t) => t.font === 'Courier-Bold');
    expect(digits).toHaveLength(6);
    digits.forEach((t) => expectAt(t, [120.5 - 1.376, 12.305], 0.005));
  });

  test('a wrap width of 0 wraps to 90', async () => {
    const page = await compose({ ...at, template: (t) => (t.fields.amountInWords.maxWidth = 0) });
    expect(strings(page)).toContain('and Fifty Cents Only **');
  });

  test('a leaf of 240 mm overhangs the page and nothing reports it', async () => {
    const page = await compose({ feed: 'horizontal', tray: 'right', template: (t) => (t.width = 240) });
    expectAt(textOf(page, '** Sri Lanka Telecom **'), [-12, 20.5 + top(12.5)], 0.005);
  });
});

describe('a job that cannot be composed is rejected', () => {
  test.each<[string, TemplateEdit | undefined, Record<string, unknown> | undefined, RegExp]>([
    ['no date placement', (t) => delete (t.fields as Partial<ChequeTemplate['fields']>).date, undefined, /no date placement/],
    ['no payee placement', (t) => delete (t.fields as Partial<ChequeTemplate['fields']>).payee, undefined, /no payee placement/],
    ['no words placement', (t) => delete (t.fields as Partial<ChequeTemplate['fields']>).amountInWords, undefined, /no amountInWords placement/],
    ['no figures placement', (t) => delete (t.fields as Partial<ChequeTemplate['fields']>).amount, undefined, /no amount placement/],
    ['a crossing position given as text', (t) => Object.assign(t.fields.crossing, { x: '5' }), undefined, /crossing position x must be a finite number, not "5"/],
    ['a NaN date position', (t) => Object.assign(t.fields.date, { y: NaN }), undefined, /date position y must be a finite number, not NaN/],
    ['a date pitch given as text', (t) => Object.assign(t, { dateBoxPitch: '6.2' }), undefined, /date box pitch must be a finite number/],
    ['an infinite date pitch', (t) => Object.assign(t, { dateBoxPitch: Infinity }), undefined, /date box pitch must be a finite number, not Infinity/],
    ['an infinite payee position', (t) => Object.assign(t.fields.payee, { y: Infinity }), undefined, /payee position y must be a finite number/],
    ['an infinite shift', undefined, { horizontalOffset: -Infinity }, /horizontal shift must be a finite number/],
    ['a negative font scale', undefined, { fontSizeScale: -1 }, /font scale must be above 0/],
  ])('%s', async (_name, edit, calibration, message) => {
    const job = buildChequeJob(REFERENCE, template(edit), { ...DEFAULT_CALIBRATION, ...calibration } as PrinterCalibration);
    await expect(job).rejects.toThrow(PdfInputError);
    await expect(job).rejects.toThrow(message);
  });

  test('an unprintable payee is no failure: each letter WinAnsi lacks prints as "?", no letter is lost', async () => {
    const page = await compose({ feed: 'horizontal', data: { payee: 'Amāna Bank — “Colombo” €' } });
    expect(strings(page)).toContain('** Am?na Bank — “Colombo” € **');
  });
});

describe('the cheque as a printer sees it', () => {
  // Rendered by poppler, upright against the left guide so that page millimetres are leaf millimetres;
  // the boxes are the leaf's own: its eight date boxes, the payee line, the two words lines and the amount box.
  test('every mark prints inside the box of the leaf it belongs to', async () => {
    const job = await buildChequeJob(REFERENCE, STANDARD_TEMPLATE, DEFAULT_CALIBRATION, 'horizontal', 'left');
    const image = renderGray(job.bytes, 10);
    expect(Math.abs(image.width - 2100) + Math.abs(image.height - 2970)).toBeLessThanOrEqual(2);

    const boxes = Array.from({ length: 8 }, (_, i) => ({ left: 120.5 + 6.2 * i, top: 7.5, right: 126.2 + 6.2 * i, bottom: 14 }));
    const inked = boxes.map((b) => inkBox(image, b));
    expect(inked.map((b) => b !== null)).toEqual([true, true, true, true, false, false, true, true]);
    // Nothing of a digit spills out of its box: the whole date row's ink lies in the boxes.
    const row = inkBox(image, { left: 110, top: 5, right: 180, bottom: 16 })!;
    expect(row.left).toBeGreaterThanOrEqual(120.5);
    expect(row.right).toBeLessThanOrEqual(169.6);
    inked.forEach((ink, i) => {
      if (!ink) return;
      expect(ink.left).toBeGreaterThan(boxes[i].left);
      expect(ink.right).toBeLessThan(boxes[i].right);
      expect(ink.top).toBeGreaterThan(7.5);
      expect(ink.bottom).toBeLessThan(14);
    });

    const payee = inkBox(image, { left: 15, top: 18, right: 180, bottom: 27.5 })!;
    expect(payee.left).toBeGreaterThanOrEqual(18);
    expect(payee.top).toBeGreaterThan(20.5);
    expect(payee.bottom).toBeLessThan(26);

    const figures = inkBox(image, { left: 115, top: 30, right: 180, bottom: 50 })!;
    expect(figures.left).toBeGreaterThanOrEqual(125);
    expect(figures.right).toBeLessThanOrEqual(167);
    expect(figures.top).toBeGreaterThanOrEqual(37);
    expect(figures.bottom).toBeLessThanOrEqual(45.5);

    const words = inkBox(image, { left: 15, top: 28, right: 112, bottom: 50 })!;
    expect(words.left).toBeGreaterThanOrEqual(18);
    expect(words.right).toBeLessThanOrEqual(108);

    // Outside the leaf nothing prints.
    expect(inkBox(image, { left: 0, top: 90.5, right: 210, bottom: 297 })).toBeNull();
    expect(inkBox(image, { left: 180.5, top: 0, right: 210, bottom: 90 })).toBeNull();
  });
});
