// Every mark the cheque page draws, in leaf millimetres with the shifts applied: the composition
// draws these and the page-edge check measures these, so what is checked is what is printed.
import type { ChequeType } from '../model/types';
import { A4_HEIGHT_MM, A4_WIDTH_MM, type Matrix } from '../pdf/paper';
import type { PaperLayout } from './layout';
import { advanceWidthEm, BASELINE_DROP, ptToMm, verticalExtentEm, type StandardFontName } from './metrics';
import { LEAF_ROOM } from './standardLayout';

export type MarkField = 'crossing' | 'date' | 'payee' | 'amount in words' | 'amount in figures';

export interface TextMark {
  field: MarkField;
  text: string;
  font: StandardFontName;
  /** Points, the font scale included. */
  sizePt: number;
  x: number;
  y: number;
  align: 'left' | 'center';
  baseline: 'top' | 'middle';
  /** Degrees anticlockwise as seen on the leaf. */
  angle: number;
}

export interface LineMark {
  field: MarkField;
  x1: number;
  y1: number;
  x2: number;
  y2: number;
  widthMm: number;
}

export interface ChequeMarks {
  lines: LineMark[];
  texts: TextMark[];
}

/** What of a cheque is drawn: the texts as printed and the words' size. */
export interface MarkedCheque {
  chequeType?: ChequeType;
  dateBoxes: readonly string[];
  payee: string;
  wordsLines: readonly string[];
  /** Points, the font scale included. */
  wordsSizePt: number;
  figures: string;
}

export const CROSSING_TEXT = 'A/C PAYEE ONLY';
const CROSSING_LINE_MM = 0.45;
const CROSSING_TEXT_PT = 7;
const CROSSING_TEXT_ANGLE = 37.6;
/** The date digits sit this far below the top of their boxes. */
const DATE_MIDDLE_MM = 3.2;

export function chequeMarks(cheque: MarkedCheque, layout: PaperLayout): ChequeMarks {
  const { shiftX: h, shiftY: v, fontScale: s } = layout;
  const lines: LineMark[] = [];
  const texts: TextMark[] = [];
  const text = (mark: Omit<TextMark, 'align' | 'baseline' | 'angle'> & Partial<TextMark>) =>
    texts.push({ align: 'left', baseline: 'top', angle: 0, ...mark });

  if (cheque.chequeType !== 'not_crossed') {
    const x0 = layout.crossing.x + h;
    const y0 = layout.crossing.y + v;
    lines.push({ field: 'crossing', x1: x0, y1: y0 + 17, x2: x0 + 22, y2: y0, widthMm: CROSSING_LINE_MM });
    lines.push({ field: 'crossing', x1: x0, y1: y0 + 24, x2: x0 + 31, y2: y0, widthMm: CROSSING_LINE_MM });
    if (cheque.chequeType === 'account_payee') {
      text({
        field: 'crossing', text: CROSSING_TEXT, font: 'Helvetica-Bold', sizePt: CROSSING_TEXT_PT * s,
        x: x0 + 16, y: y0 + 16, align: 'center', baseline: 'middle', angle: CROSSING_TEXT_ANGLE,
      });
    }
  }

  const { date } = layout;
  cheque.dateBoxes.forEach((box, i) => {
    // A skipped or missing digit leaves its box empty; the others keep their boxes.
    if (box.trim() === '') return;
    text({
      field: 'date', text: box, font: 'Courier-Bold', sizePt: date.size * s,
      x: date.x + h + i * date.pitch + date.pitch / 2, y: date.y + v + DATE_MIDDLE_MM, align: 'center', baseline: 'middle',
    });
  });

  if (cheque.payee !== '') {
    text({ field: 'payee', text: cheque.payee, font: 'Helvetica', sizePt: layout.payee.size * s, x: layout.payee.x + h, y: layout.payee.y + v });
  }
  cheque.wordsLines.forEach((line, n) => {
    if (line === '') return;
    const y = layout.words.y + v + n * LEAF_ROOM.wordsPitchMm * s;
    text({ field: 'amount in words', text: line, font: 'Helvetica', sizePt: cheque.wordsSizePt, x: layout.words.x + h, y });
  });
  if (cheque.figures !== '') {
    text({
      field: 'amount in figures', text: cheque.figures, font: 'Helvetica', sizePt: layout.figures.size * s,
      x: layout.figures.x + h, y: layout.figures.y + v,
    });
  }
  return { lines, texts };
}

type Point = readonly [number, number];

/** The corners of the box a text's letters can fill, from its start along its turned baseline. */
function textCorners(mark: TextMark): Point[] {
  const size = ptToMm(mark.sizePt);
  const width = advanceWidthEm(mark.font, mark.text) * size;
  const { ascent, descent } = verticalExtentEm(mark.font);
  const startX = mark.align === 'center' ? mark.x - width / 2 : mark.x;
  const baseY = mark.y + BASELINE_DROP[mark.baseline] * size;
  const rad = (mark.angle * Math.PI) / 180;
  // y runs down the leaf: along the baseline is (cos, -sin), up from it (-sin, -cos).
  const along = [Math.cos(rad), -Math.sin(rad)];
  const up = [-Math.sin(rad), -Math.cos(rad)];
  const corners: Point[] = [];
  for (const a of [0, width]) {
    for (const b of [-descent * size, ascent * size]) {
      corners.push([startX + a * along[0] + b * up[0], baseY + a * along[1] + b * up[1]]);
    }
  }
  return corners;
}

const onPage = ([x, y]: Point, m: Matrix) => {
  const px = m[0] * x + m[2] * y + m[4];
  const py = m[1] * x + m[3] * y + m[5];
  const EPS = 1e-9;
  return px >= -EPS && px <= A4_WIDTH_MM + EPS && py >= -EPS && py <= A4_HEIGHT_MM + EPS;
};

/** The first field with a mark that would reach past the A4 page's edge, placed by `placement`. */
export function fieldOffPage(marks: ChequeMarks, placement: Matrix): MarkField | undefined {
  // The crossing's lines start at the leaf's top edge, which a printer never reaches anyway: a
  // line counts as lost when its middle is, while its text must print whole.
  for (const line of marks.lines) {
    if (!onPage([(line.x1 + line.x2) / 2, (line.y1 + line.y2) / 2], placement)) return line.field;
  }
  return marks.texts.find((mark) => !textCorners(mark).every((p) => onPage(p, placement)))?.field;
}
