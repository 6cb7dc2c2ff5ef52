// Reads a finished PDF back through PDF.js, an independent parser, and turns
// its page into marks in page millimetres from the top-left corner. Tests
// compare these with where the marks must land; nothing here knows how the
// page was written. Node only.
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import * as pdfjs from 'pdfjs-dist/legacy/build/pdf.mjs';

const K = 72 / 25.4;
const FONT_DATA = join(dirname(createRequire(import.meta.url).resolve('pdfjs-dist/package.json')), 'standard_fonts') + '/';

type M = [number, number, number, number, number, number];

const IDENTITY: M = [1, 0, 0, 1, 0, 0];

/** m1 applied first, then m2 (the PDF convention for "m1 m2 mul"). */
function mul(m1: M, m2: M): M {
  return [
    m1[0] * m2[0] + m1[1] * m2[2],
    m1[0] * m2[1] + m1[1] * m2[3],
    m1[2] * m2[0] + m1[3] * m2[2],
    m1[2] * m2[1] + m1[3] * m2[3],
    m1[4] * m2[0] + m1[5] * m2[2] + m2[4],
    m1[4] * m2[1] + m1[5] * m2[3] + m2[5],
  ];
}

function apply(m: M, x: number, y: number): [number, number] {
  return [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]];
}

export type Rgb = [number, number, number];

export interface PageText {
  str: string;
  /** The font's BaseFont. */
  font: string;
  sizePt: number;
  /** Start point of the baseline, page millimetres from the top-left corner. */
  x: number;
  y: number;
  /** Direction of the baseline in degrees, anticlockwise as seen on the page, in (-180, 180]. */
  angle: number;
  mirrored: boolean;
  color: Rgb;
  /** Length of the text along its baseline in millimetres, from PDF.js' own glyph widths. */
  advanceMm: number;
}

export interface PageLine {
  x1: number;
  y1: number;
  x2: number;
  y2: number;
  widthMm: number;
  color: Rgb;
}

export interface PageRect {
  /** The four corners in page millimetres, in drawing order. */
  corners: [number, number][];
  /** Bounding box in page millimetres. */
  left: number;
  top: number;
  right: number;
  bottom: number;
  widthMm: number;
  color: Rgb;
}

export interface ReadPage {
  pageCount: number;
  /** MediaBox width and height in points. */
  sizePt: [number, number];
  rotate: number;
  texts: PageText[];
  lines: PageLine[];
  rects: PageRect[];
  /** What PDF.js' own text extraction finds, for a second opinion. */
  extracted: { str: string; transform: number[] }[];
}

export async function readPdf(bytes: Uint8Array): Promise<ReadPage> {
  const doc = await pdfjs.getDocument({ data: bytes.slice(), standardFontDataUrl: FONT_DATA, isEvalSupported: false })
    .promise;
  try {
    const page = await doc.getPage(1);
    const [x0, y0, x1, y1] = page.view;
    const height = y1 - y0;
    const toMm = (px: number, py: number): [number, number] => [(px - x0) / K, (height - (py - y0)) / K];

    const ops = await page.getOperatorList();
    const texts: PageText[] = [];
    const lines: PageLine[] = [];
    const rects: PageRect[] = [];
    const stack: { ctm: M; lineWidth: number; stroke: Rgb; fill: Rgb }[] = [];
    let ctm: M = IDENTITY;
    let lineWidth = 1;
    let strokeColor: Rgb = [0, 0, 0];
    let fillColor: Rgb = [0, 0, 0];
    let tm: M = IDENTITY;
    let font = '';
    let size = 0;
    let pending: { kind: 'line'; pts: number[] } | { kind: 'rect'; box: number[] } | null = null;
    const paths: ({ kind: 'line'; pts: number[] } | { kind: 'rect'; box: number[] })[] = [];

    for (let i = 0; i < ops.fnArray.length; i++) {
      const fn = ops.fnArray[i];
      const args = ops.argsArray[i] as any;
      switch (fn) {
        case pdfjs.OPS.save:
          stack.push({ ctm, lineWidth, stroke: strokeColor, fill: fillColor });
          break;
        case pdfjs.OPS.restore: {
          const s = stack.pop()!;
          ({ ctm, lineWidth } = s);
          strokeColor = s.stroke;
          fillColor = s.fill;
          break;
        }
        case pdfjs.OPS.transform:
          ctm = mul(args as M, ctm);
          break;
        case pdfjs.OPS.setLineWidth:
          lineWidth = args[0];
          break;
        case pdfjs.OPS.setStrokeRGBColor:
          strokeColor = Array.from(args as ArrayLike<number>).slice(0, 3) as Rgb;
          break;
        case pdfjs.OPS.setFillRGBColor:
          fillColor = Array.from(args as ArrayLike<number>).slice(0, 3) as Rgb;
          break;
        case pdfjs.OPS.beginText:
          tm = IDENTITY;
          break;
        case pdfjs.OPS.setFont:
          font = (page.commonObjs.get(args[0]) as { name: string }).name;
          size = args[1];
          break;
        case pdfjs.OPS.setTextMatrix:
          tm = args.slice(0, 6) as M;
          break;
        case pdfjs.OPS.showText: {
          const trm = mul(mul([size, 0, 0, size, 0, 0], tm), ctm);
          const [px, py] = apply(mul(tm, ctm), 0, 0);
          const [x, y] = toMm(px, py);
          const det = trm[0] * trm[3] - trm[1] * trm[2];
          const glyphs = args[0] as { unicode?: string; width?: number }[];
          texts.push({
            str: glyphs.map((g) => g.unicode ?? '').join(''),
            advanceMm: (glyphs.reduce((sum, g) => sum + (g.width ?? 0), 0) / 1000) * Math.sqrt(Math.abs(det)) / K,
            font,
            sizePt: Math.sqrt(Math.abs(det)),
            x,
            y,
            angle: (Math.atan2(trm[1], trm[0]) * 180) / Math.PI,
            mirrored: det < 0,
            color: fillColor,
          });
          break;
        }
        case pdfjs.OPS.constructPath: {
          const [subOps, coords] = args as [number[], number[]];
          let c = 0;
          for (const op of subOps) {
            if (op === pdfjs.OPS.moveTo) {
              pending = { kind: 'line', pts: [coords[c], coords[c + 1]] };
              paths.push(pending);
              c += 2;
            } else if (op === pdfjs.OPS.lineTo) {
              if (pending?.kind === 'line') pending.pts.push(coords[c], coords[c + 1]);
              c += 2;
            } else if (op === pdfjs.OPS.rectangle) {
              paths.push({ kind: 'rect', box: coords.slice(c, c + 4) });
              c += 4;
            } else {
              throw new Error(`unexpected path operator ${op}`);
            }
          }
          break;
        }
        case pdfjs.OPS.stroke: {
          const widthMm = (lineWidth * Math.sqrt(Math.abs(ctm[0] * ctm[3] - ctm[1] * ctm[2]))) / K;
          for (const p of paths.splice(0)) {
            if (p.kind === 'line') {
              const [ax, ay] = toMm(...apply(ctm, p.pts[0], p.pts[1]));
              const [bx, by] = toMm(...apply(ctm, p.pts[2], p.pts[3]));
              lines.push({ x1: ax, y1: ay, x2: bx, y2: by, widthMm, color: strokeColor });
            } else {
              const [rx, ry, rw, rh] = p.box;
              const corners = [
                [rx, ry],
                [rx + rw, ry],
                [rx + rw, ry + rh],
                [rx, ry + rh],
              ].map(([cx, cy]) => toMm(...apply(ctm, cx, cy)));
              const xs = corners.map((q) => q[0]);
              const ys = corners.map((q) => q[1]);
              rects.push({
                corners,
                left: Math.min(...xs),
                right: Math.max(...xs),
                top: Math.min(...ys),
                bottom: Math.max(...ys),
                widthMm,
                color: strokeColor,
              });
            }
          }
          pending = null;
          break;
        }
        default:
          break;
      }
    }

    const content = await page.getTextContent();
    const extracted = content.items
      .filter((it): it is { str: string; transform: number[] } & typeof it => 'str' in it && it.str !== '')
      .map((it) => ({ str: it.str, transform: it.transform as number[] }));

    return {
      pageCount: doc.numPages,
      sizePt: [x1 - x0, height],
      rotate: page.rotate,
      texts,
      lines,
      rects,
      extracted,
    };
  } finally {
    await doc.destroy();
  }
}
