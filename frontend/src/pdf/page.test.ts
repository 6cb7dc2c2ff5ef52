// @vitest-environment node
import { describe, expect, test } from 'vitest';
import { advanceWidthEm, kernedWidthEm } from '../paper/metrics';
import { PdfInputError, PdfPage, type TextOptions } from './page';
import type { Matrix } from './paper';
import { readPdf } from './testing/readPdf';
import { pdffonts } from './testing/poppler';

const MM = 25.4 / 72;

async function draw(paint: (p: PdfPage) => void): Promise<Uint8Array> {
  const page = await PdfPage.create();
  paint(page);
  return page.toBytes();
}

describe('the document', () => {
  test('is one uncompressed A4 portrait page with the three standard fonts, Type 1, WinAnsi, not embedded', async () => {
    const bytes = await draw((p) => {
      p.setFont('Courier-Bold', 10);
      p.text('x', 10, 10);
    });
    const read = await readPdf(bytes);
    expect(read.pageCount).toBe(1);
    expect(read.sizePt[0]).toBeCloseTo(595.28, 2);
    expect(read.sizePt[1]).toBeCloseTo(841.89, 2);
    expect(read.rotate).toBe(0);
    expect(new TextDecoder('latin1').decode(bytes)).not.toContain('/Filter');
    expect(pdffonts(bytes).sort((a, b) => a.name.localeCompare(b.name))).toEqual([
      { name: 'Courier-Bold', type: 'Type 1', encoding: 'WinAnsi', embedded: false },
      { name: 'Helvetica', type: 'Type 1', encoding: 'WinAnsi', embedded: false },
      { name: 'Helvetica-Bold', type: 'Type 1', encoding: 'WinAnsi', embedded: false },
    ]);
  });

  test('the same drawing gives the same bytes', async () => {
    const paint = (p: PdfPage) => {
      p.setFont('Helvetica', 12);
      p.text('Same', 20, 20);
      p.line(0, 0, 10, 10);
    };
    expect(await draw(paint)).toEqual(await draw(paint));
  });
});

describe('where a text lands', () => {
  // 10 pt = 3.5278 mm; "Hello" in Helvetica is 2.278 em wide.
  const size = 10 * MM;
  const half = (2.278 * size) / 2;
  test.each<[string, TextOptions, number, number]>([
    ['left, top', { align: 'left', baseline: 'top' }, 50, 40 + 0.85 * size],
    ['left, middle', { align: 'left', baseline: 'middle' }, 50, 40 + 0.35 * size],
    ['centre, top', { align: 'center', baseline: 'top' }, 50 - half, 40 + 0.85 * size],
    ['centre, middle', { align: 'center', baseline: 'middle' }, 50 - half, 40 + 0.35 * size],
    ['defaults are left and top', {}, 50, 40 + 0.85 * size],
  ])('%s', async (_name, options, x, y) => {
    const [t] = (await readPdf(await draw((p) => (p.setFont('Helvetica', 10), p.text('Hello', 50, 40, options))))).texts;
    expect(t).toMatchObject({ str: 'Hello', font: 'Helvetica', angle: 0, mirrored: false });
    expect(t.sizePt).toBeCloseTo(10, 6);
    expect(t.x).toBeCloseTo(x, 3);
    expect(t.y).toBeCloseTo(y, 3);
  });

  test('an angle turns the text anticlockwise about its start, the shifts staying on the axes', async () => {
    const [t] = (
      await readPdf(
        await draw((p) => {
          p.setFont('Helvetica', 10);
          p.text('Hello', 50, 40, { align: 'center', baseline: 'middle', angle: 30 });
        }),
      )
    ).texts;
    expect(t.angle).toBeCloseTo(30, 6);
    expect(t.mirrored).toBe(false);
    expect(t.x).toBeCloseTo(50 - half, 3);
    expect(t.y).toBeCloseTo(40 + 0.35 * size, 3);
  });

  // A quarter turn either way (the two turned feeds) and a shift: text follows, upright to its own baseline.
  test.each<[string, Matrix, number, [number, number]]>([
    ['shifted', [1, 0, 0, 1, 15, 0], 0, [65, 40 + 0.85 * size]],
    ['turned anticlockwise', [0, -1, 1, 0, 60, 180], 90, [100 + 0.85 * size, 130]],
    ['turned clockwise', [0, 1, -1, 0, 150, 0], -90, [110 - 0.85 * size, 50]],
  ])('through a transformation %s', async (_name, m, angle, [x, y]) => {
    const [t] = (await readPdf(await draw((p) => (p.setTransform(m), p.setFont('Helvetica', 10), p.text('Hello', 50, 40))))).texts;
    expect(t.angle).toBeCloseTo(angle, 6);
    expect(t.mirrored).toBe(false);
    expect(t.sizePt).toBeCloseTo(10, 6);
    expect(t.x).toBeCloseTo(x, 3);
    expect(t.y).toBeCloseTo(y, 3);
  });
});

describe('text encoding', () => {
  test.each([
    ['Windows-1252 punctuation and signs print as themselves', '× € — – ’ ‘ “ ” … • ™ Š œ Ÿ é ñ', '× € — – ’ ‘ “ ” … • ™ Š œ Ÿ é ñ'],
    ['an accent typed apart is composed first', 'Jose\u0301', 'José'],
    ['a character outside it is one "?" and the rest stays', 'Amāna Bank', 'Am?na Bank'],
    ['Sinhala letters each become "?"', 'අම ලංකා', '?? ????'],
    ['a character outside the basic plane is one "?"', 'Pay 😀 now', 'Pay ? now'],
    ['PDF string delimiters pass unharmed', 'A (B) \\ C', 'A (B) \\ C'],
  ])('%s', async (_name, input, shown) => {
    const bytes = await draw((p) => (p.setFont('Helvetica', 12), p.text(input, 10, 10)));
    const read = await readPdf(bytes);
    expect(read.texts.map((t) => t.str)).toEqual([shown]);
    expect(read.extracted.map((t) => t.str)).toEqual([shown]);
  });

  test('"×" is the single byte 0xD7 in the page', async () => {
    const bytes = await draw((p) => (p.setFont('Helvetica', 12), p.text('180mm × 90mm', 10, 10)));
    expect(new TextDecoder('latin1').decode(bytes)).toContain('<3138306d6d20d72039306d6d>');
  });
});

describe('lines and rectangles', () => {
  test('are stroked in millimetres with their width and colour, through the transformation', async () => {
    const read = await readPdf(
      await draw((p) => {
        p.setTransform([0, -1, 1, 0, 60, 180]);
        p.setLineWidth(0.35);
        p.setStrokeColor([37, 99, 235]);
        p.line(0, 0, 10, 5);
        p.rect(120.5, 7.5, 5.7, 6.5);
      }),
    );
    const [line] = read.lines;
    expect(line.widthMm).toBeCloseTo(0.35, 6);
    expect(line.color).toEqual([37, 99, 235]);
    expect([line.x1, line.y1, line.x2, line.y2].map((v) => +v.toFixed(3))).toEqual([60, 180, 65, 170]);
    const [r] = read.rects;
    expect([r.left, r.top, r.right, r.bottom].map((v) => +v.toFixed(3))).toEqual([67.5, 53.8, 74, 59.5]);
  });
});

describe('refused marks', () => {
  // Each would otherwise draw somewhere nobody meant: a string "5" is no 5, NaN and Infinity are nowhere.
  test.each<[string, (p: PdfPage) => void]>([
    ['a line end given as text', (p) => p.line(0, 0, '5' as unknown as number, 0)],
    ['a NaN line start', (p) => p.line(NaN, 0, 5, 0)],
    ['an infinite rectangle', (p) => p.rect(0, 0, Infinity, 5)],
    ['a text at an undefined x', (p) => p.text('x', undefined as unknown as number, 5)],
    ['a NaN angle', (p) => p.text('x', 1, 1, { angle: NaN })],
    ['a NaN transformation', (p) => p.setTransform([1, 0, 0, 1, NaN, 0])],
    ['a font size of 0', (p) => p.setFont('Helvetica', 0)],
    ['a negative font size', (p) => p.setFont('Helvetica', -3)],
    ['a font that is not one of the three', (p) => p.setFont('Times-Roman' as 'Helvetica', 12)],
    ['a colour out of range', (p) => p.setStrokeColor([0, 300, 0])],
    ['a line width given as text', (p) => p.setLineWidth('0.5' as unknown as number)],
  ])('%s', async (_name, mark) => {
    const page = await PdfPage.create();
    expect(() => mark(page)).toThrow(PdfInputError);
  });

  test('the error says which value and what it was', async () => {
    const page = await PdfPage.create();
    expect(() => page.line(0, 0, '5' as unknown as number, 0)).toThrow('line end x must be a finite number, not "5"');
  });
});

describe('metrics', () => {
  test.each([
    ['Helvetica-Bold', 'A/C PAYEE ONLY', 8.446],
    ['Courier-Bold', '1234567890', 6],
    ['Helvetica', 'Hello', 2.278],
    ['Helvetica', '', 0],
  ] as const)('%s "%s" is %d em wide', (font, text, em) => {
    expect(advanceWidthEm(font, text)).toBeCloseTo(em, 6);
  });

  test('the wrap measure kerns inside a word, the placement measure does not', () => {
    expect(kernedWidthEm('Helvetica', 'AV')).toBeLessThan(advanceWidthEm('Helvetica', 'AV'));
    expect(kernedWidthEm('Courier-Bold', 'AV')).toBe(advanceWidthEm('Courier-Bold', 'AV'));
  });

  test('an unprintable character is measured as the "?" it prints as', () => {
    expect(advanceWidthEm('Helvetica', 'ā')).toBe(advanceWidthEm('Helvetica', '?'));
  });
});
