// @vitest-environment node
import { describe, expect, test } from 'vitest';
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE } from '../model/constants';
import type { ChequeTemplate, PrinterCalibration } from '../model/types';
import { PdfInputError } from './page';
import { buildAlignmentTestJob, RULER_NOTE } from './testSheet';
import { readPdf, type ReadPage } from './testing/readPdf';

const MM = 25.4 / 72;
const BLUE = [37, 99, 235];
const HEADER = 'ALIGNMENT TEST: Standard Sri Lanka CTS (180mm × 90mm) (180x90mm) | Scale: 100% Actual Size (1:1)';

function template(edit?: (t: ChequeTemplate) => void): ChequeTemplate {
  const t = structuredClone(STANDARD_TEMPLATE) as ChequeTemplate;
  edit?.(t);
  return t;
}

async function sheet(
  options: { ruler?: boolean; feed?: string; tray?: string; template?: (t: ChequeTemplate) => void; calibration?: object } = {},
): Promise<{ page: ReadPage; bytes: Uint8Array }> {
  const job = await buildAlignmentTestJob(
    template(options.template),
    { ...DEFAULT_CALIBRATION, ...options.calibration } as PrinterCalibration,
    options.feed ?? 'horizontal',
    options.ruler ?? false,
    options.tray ?? 'left',
  );
  expect([job.widthMm, job.heightMm]).toEqual([210, 297]);
  return { page: await readPdf(job.bytes), bytes: job.bytes };
}

const box = (r: { left: number; top: number; right: number; bottom: number }) =>
  [r.left, r.top, r.right, r.bottom].map((v) => +v.toFixed(3));
const guides = (page: ReadPage) => page.rects.filter((r) => r.color.join() === BLUE.join());
const ticks = (page: ReadPage) => page.lines.filter((l) => l.color.join() === '150,150,160');

// Upright against the left guide the page's millimetres are the leaf's.
describe('the Test Sheet on the standard template', () => {
  test('outline, scales and guides where the template puts them', async () => {
    const { page } = await sheet();
    const [outline, ...rest] = page.rects;
    expect(box(outline)).toEqual([0, 0, 180, 90]);
    expect(outline.color).toEqual([80, 80, 90]);
    expect(outline.widthMm).toBeCloseTo(0.5, 6);

    const dates = rest.slice(0, 8);
    expect(dates.map((r) => +r.left.toFixed(3))).toEqual([120.5, 126.7, 132.9, 139.1, 145.3, 151.5, 157.7, 163.9]);
    dates.forEach((r) => {
      expect(+(r.right - r.left).toFixed(3)).toBe(5.7);
      expect([+r.top.toFixed(3), +r.bottom.toFixed(3)]).toEqual([7.5, 14]);
      expect(r.color).toEqual(BLUE);
      expect(r.widthMm).toBeCloseTo(0.35, 6);
    });
    expect(+dates[7].right.toFixed(3)).toBe(169.6);
    expect(box(rest[8])).toEqual([125, 37, 167, 45.5]);

    const payee = page.lines.find((l) => l.color.join() === BLUE.join())!;
    expect([payee.x1, payee.y1, payee.x2, payee.y2].map((v) => +v.toFixed(3))).toEqual([18, 26, 133, 26]);

    const top = ticks(page).filter((l) => l.y1 < 0.01 && l.x1 === l.x2);
    const left = ticks(page).filter((l) => l.x1 < 0.01 && l.y1 === l.y2);
    expect(top.map((l) => +l.x1.toFixed(3))).toEqual([10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170]);
    expect(top.filter((l) => l.y2 > 4.9).map((l) => +l.x1.toFixed(3))).toEqual([50, 100, 150]);
    expect(top.every((l) => [3.5, 5].includes(+l.y2.toFixed(3)))).toBe(true);
    expect(left.map((l) => +l.y1.toFixed(3))).toEqual([10, 20, 30, 40, 50, 60, 70, 80]);
    expect(left.filter((l) => l.x2 > 4.9).map((l) => +l.y1.toFixed(3))).toEqual([50]);
    ticks(page).forEach((l) => expect(l.widthMm).toBeCloseTo(0.25, 6));
  });

  test('header and scale numbers, in Helvetica-Bold; no cheque text', async () => {
    const { page } = await sheet();
    const [header, ...numbers] = page.texts;
    expect(header).toMatchObject({ str: HEADER, font: 'Helvetica-Bold', color: [50, 50, 60], mirrored: false });
    expect(header.sizePt).toBeCloseTo(8, 6);
    expect(header.y).toBeCloseTo(8 + 0.85 * 8 * MM, 3);
    expect(numbers.map((t) => t.str)).toEqual([...Array.from({ length: 17 }, (_, i) => String(10 * (i + 1))), ...Array.from({ length: 8 }, (_, i) => String(10 * (i + 1)))]);
    numbers.forEach((t) => expect(t).toMatchObject({ font: 'Helvetica-Bold', color: [100, 100, 110] }));
    const fifty = numbers.find((t) => t.str === '50')!;
    expect(fifty.x).toBeCloseTo(50 - (2 * 0.556 * 6 * MM) / 2, 3);
    expect(fifty.y).toBeCloseTo(6 + 0.85 * 6 * MM, 3);
    const leftFifty = numbers.filter((t) => t.str === '50')[1];
    expect([leftFifty.x, leftFifty.y].map((v) => +v.toFixed(3))).toEqual([5.5, +(50 + 0.35 * 6 * MM).toFixed(3)]);
  });

  test('the header encodes "×" as the single byte 0xD7', async () => {
    const { bytes } = await sheet();
    const content = new TextDecoder('latin1').decode(bytes);
    const hex = Array.from(new TextEncoder().encode('(180mm '), (b) => b.toString(16).padStart(2, '0')).join('');
    expect(content).toContain(`${hex}d72039306d6d29`);
  });
});

describe('the A4 Ruler Test', () => {
  test('differs only in the header, the note and the face of the numbers', async () => {
    const leaf = (await sheet()).page;
    const ruler = (await sheet({ ruler: true })).page;
    expect(ruler.rects).toEqual(leaf.rects);
    expect(ruler.lines).toEqual(leaf.lines);
    const [header, note, ...numbers] = ruler.texts;
    expect(header).toMatchObject({ str: HEADER, font: 'Helvetica-Bold' });
    expect(header.sizePt).toBeCloseTo(9, 6);
    expect(header.y).toBeCloseTo(6 + 0.85 * 9 * MM, 3);
    expect(note).toMatchObject({ str: RULER_NOTE, font: 'Helvetica', color: [100, 100, 110] });
    expect(note.sizePt).toBeCloseTo(7.5, 6);
    expect(note.y).toBeCloseTo(11.5 + 0.85 * 7.5 * MM, 3);
    expect(numbers.map((t) => [t.str, t.x, t.y])).toEqual(leaf.texts.slice(1).map((t) => [t.str, t.x, t.y]));
    numbers.forEach((t) => expect(t.font).toBe('Helvetica'));
  });

  test('is what a call without the sheet argument builds', async () => {
    const job = await buildAlignmentTestJob(template(), DEFAULT_CALIBRATION, 'horizontal');
    expect((await readPdf(job.bytes)).texts[1].str).toBe(RULER_NOTE);
  });
});

describe('shifts and sizes', () => {
  test('shifts move only the guides', async () => {
    const base = (await sheet()).page;
    const { page } = await sheet({ calibration: { horizontalOffset: 2, verticalOffset: -1.5 } });
    expect(page.texts).toEqual(base.texts);
    expect(page.rects[0]).toEqual(base.rects[0]);
    expect(ticks(page)).toEqual(ticks(base));
    expect(box(guides(page)[0]).slice(0, 2)).toEqual([122.5, 6]);
    guides(page).forEach((r, i) => {
      const b = guides(base)[i];
      expect([r.left - b.left, r.top - b.top].map((v) => +v.toFixed(6))).toEqual([2, -1.5]);
    });
    const payee = page.lines.find((l) => l.color.join() === BLUE.join())!;
    expect([payee.x1, payee.y1].map((v) => +v.toFixed(3))).toEqual([20, 24.5]);
  });

  test('a 200 x 100 leaf', async () => {
    const { page } = await sheet({ ruler: true, template: (t) => Object.assign(t, { width: 200, height: 100, name: 'Big' }) });
    expect(box(page.rects[0])).toEqual([0, 0, 200, 100]);
    const top = ticks(page).filter((l) => l.y1 < 0.01 && l.x1 === l.x2);
    const left = ticks(page).filter((l) => l.x1 < 0.01 && l.y1 === l.y2);
    expect(top.map((l) => Math.round(l.x1))).toEqual(Array.from({ length: 19 }, (_, i) => 10 * (i + 1)));
    expect(top.filter((l) => l.y2 > 4.9).map((l) => Math.round(l.x1))).toEqual([50, 100, 150]);
    expect(left.map((l) => Math.round(l.y1))).toEqual(Array.from({ length: 9 }, (_, i) => 10 * (i + 1)));
    expect(page.texts[0].str).toBe('ALIGNMENT TEST: Big (200x100mm) | Scale: 100% Actual Size (1:1)');
    expect(page.texts[1].str).toBe(RULER_NOTE);
  });

  test.each([
    ['a pitch of 0 stacks the boxes, as the cheque stacks its digits', (t: ChequeTemplate) => (t.dateBoxPitch = 0), 120],
    ['no date position falls back to 120.5', (t: ChequeTemplate) => Object.assign(t.fields.date, { x: undefined }), 126.7],
  ])('%s', async (_name, edit, secondLeft) => {
    expect(+guides((await sheet({ template: edit })).page)[1].left.toFixed(3)).toBe(secondLeft);
  });

  // An emptied position entry stores 0, which the cheque prints at the standard place: so do the guides.
  test.each([
    ['at 0', { x: 0, y: 0 }],
    ['given as text', { x: '18', y: '20' }],
    ['not a number', { x: NaN, y: NaN }],
  ])('payee and amount positions %s put their guides where the cheque prints them, plus the shift', async (_name, position) => {
    const { page } = await sheet({
      template: (t) => (Object.assign(t.fields.payee, position), Object.assign(t.fields.amount, position)),
      calibration: { horizontalOffset: 1 },
    });
    const payee = page.lines.find((l) => l.color.join() === BLUE.join())!;
    expect([payee.x1, payee.y1].map((v) => +v.toFixed(3))).toEqual([19, 26]);
    expect(box(guides(page)[8])).toEqual([126, 37, 168, 45.5]);
  });
});

describe('placement on the page', () => {
  test.each([
    ['horizontal', 'center', [15, 0, 195, 90]],
    ['date-first', 'center', [60, 0, 150, 180]],
    ['vertical-left', 'left', [0, 0, 90, 180]],
    ['anything', 'nowhere', [15, 0, 195, 90]],
  ])('%s / %s: the outline', async (feed, tray, outline) => {
    expect(box((await sheet({ feed, tray })).page.rects[0])).toEqual(outline);
  });

  test('date-first: the date end along the page top, the leaf top (header, top scale) along x = 60', async () => {
    const { page } = await sheet({ feed: 'date-first', tray: 'center' });
    const firstBox = guides(page)[0];
    // Leaf (120.5, 7.5)-(126.2, 14) turned: page x 67.5 to 74, y 53.8 to 59.5.
    expect(box(firstBox)).toEqual([67.5, 53.8, 74, 59.5]);
    const topTicks = ticks(page).filter((l) => Math.abs(l.x1 - 60) < 0.01 && l.y1 === l.y2);
    expect(topTicks).toHaveLength(17);
    expect(page.texts[0].angle).toBeCloseTo(90, 6);
    expect(page.texts.every((t) => !t.mirrored)).toBe(true);
  });
});

describe('failures', () => {
  test.each([
    ['no payee placement', (t: ChequeTemplate) => delete (t.fields as Partial<ChequeTemplate['fields']>).payee, /no payee placement/],
    ['no amount placement', (t: ChequeTemplate) => delete (t.fields as Partial<ChequeTemplate['fields']>).amount, /no amount placement/],
    ['no date placement', (t: ChequeTemplate) => delete (t.fields as Partial<ChequeTemplate['fields']>).date, /no date placement/],
    ['an infinite payee guide', (t: ChequeTemplate) => Object.assign(t.fields.payee, { x: Infinity }), /payee position x must be a finite number, not Infinity/],
    ['a date guide given as text', (t: ChequeTemplate) => Object.assign(t.fields.date, { y: '7.5' }), /date position y must be a finite number, not "7.5"/],
  ])('%s rejects the job', async (_name, edit, message) => {
    const job = buildAlignmentTestJob(template(edit), DEFAULT_CALIBRATION, 'horizontal', false);
    await expect(job).rejects.toThrow(PdfInputError);
    await expect(job).rejects.toThrow(message);
  });

  test('missing words and crossing placements do not matter here', async () => {
    const t = template((t) => {
      delete (t.fields as Partial<ChequeTemplate['fields']>).amountInWords;
      delete (t.fields as Partial<ChequeTemplate['fields']>).crossing;
    });
    await expect(buildAlignmentTestJob(t, DEFAULT_CALIBRATION)).resolves.toMatchObject({ widthMm: 210 });
  });
});
