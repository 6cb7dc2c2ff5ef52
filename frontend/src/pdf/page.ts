import {
  PDFContentStream,
  PDFDocument,
  PDFHexString,
  PDFName,
  PageSizes,
  StandardFonts,
  beginText,
  concatTransformationMatrix,
  endText,
  lineTo,
  moveTo,
  rectangle,
  setFillingRgbColor,
  setFontAndSize,
  setLineWidth,
  setStrokingRgbColor,
  setTextMatrix,
  showText,
  stroke,
  type PDFFont,
  type PDFOperator,
  type PDFPage,
  type PDFRef,
} from 'pdf-lib';
import { describe, finite, PdfInputError } from '../paper/inputs';
import { advanceWidthEm, BASELINE_DROP, MM_PER_PT, STANDARD_FONT_NAMES, type StandardFontName } from '../paper/metrics';
import { encodeWinAnsi } from '../paper/winAnsi';
import { A4_HEIGHT_MM, type Matrix } from './paper';

export { describe, PdfInputError } from '../paper/inputs';

/** 8-bit RGB, 0 to 255 per component. */
export type Rgb = readonly [number, number, number];

export type TextAlign = 'left' | 'center';
export type TextBaseline = 'top' | 'middle';

export interface TextOptions {
  align?: TextAlign;
  baseline?: TextBaseline;
  /** Degrees, anticlockwise as the text is seen on the page. */
  angle?: number;
}

// A line is 1.15 sizes high with 0.15 below the baseline, so "top" puts the
// baseline 0.85 sizes under the anchor and "middle" 0.35.

const PDF_LIB_FONT: Record<StandardFontName, StandardFonts> = {
  Helvetica: StandardFonts.Helvetica,
  'Helvetica-Bold': StandardFonts.HelveticaBold,
  'Courier-Bold': StandardFonts.CourierBold,
};

const FONT_KEY: Record<StandardFontName, string> = { Helvetica: 'F1', 'Helvetica-Bold': 'F2', 'Courier-Bold': 'F3' };

const PT_PER_MM = 72 / 25.4;

/**
 * One A4 portrait page in millimetres from its top-left corner, y downwards,
 * drawn into a single uncompressed content stream so that what reaches the
 * printer can be read and checked as it stands.
 */
export class PdfPage {
  private readonly ops: PDFOperator[] = [];
  private readonly fontKeys = new Map<StandardFontName, PDFName>();
  private font: StandardFontName = 'Helvetica';
  private fontSizePt = 12;
  private readonly contentsRef: PDFRef;

  private constructor(
    private readonly doc: PDFDocument,
    page: PDFPage,
    fonts: Map<StandardFontName, PDFFont>,
  ) {
    // Fixed resource names (pdf-lib would add random ones) keep the file reproducible.
    for (const [name, font] of fonts) {
      const key = PDFName.of(FONT_KEY[name]);
      page.node.setFontDictionary(key, font.ref);
      this.fontKeys.set(name, key);
    }
    this.contentsRef = doc.context.nextRef();
    page.node.set(PDFName.of('Contents'), this.contentsRef);
    // Page millimetres (top-left, y down) onto PDF points (bottom-left, y up).
    this.ops.push(concatTransformationMatrix(PT_PER_MM, 0, 0, -PT_PER_MM, 0, A4_HEIGHT_MM * PT_PER_MM));
  }

  static async create(): Promise<PdfPage> {
    // No producer or dates: the same cheque gives the same bytes.
    const doc = await PDFDocument.create({ updateMetadata: false });
    const page = doc.addPage(PageSizes.A4);
    const fonts = new Map<StandardFontName, PDFFont>();
    for (const name of STANDARD_FONT_NAMES) fonts.set(name, doc.embedStandardFont(PDF_LIB_FONT[name]));
    return new PdfPage(doc, page, fonts);
  }

  /** Concatenates a map from the drawing's own coordinates onto the current ones; every later mark goes through it. */
  setTransform(m: Matrix): void {
    m.forEach((v, i) => finite(v, `transformation component ${i}`));
    this.ops.push(concatTransformationMatrix(...m));
  }

  setLineWidth(mm: number): void {
    this.ops.push(setLineWidth(finite(mm, 'line width')));
  }

  setStrokeColor(rgb: Rgb): void {
    this.ops.push(setStrokingRgbColor(...unitRgb(rgb, 'stroke colour')));
  }

  setTextColor(rgb: Rgb): void {
    this.ops.push(setFillingRgbColor(...unitRgb(rgb, 'text colour')));
  }

  setFont(font: StandardFontName, sizePt: number): void {
    if (!this.fontKeys.has(font)) throw new PdfInputError(`unknown font ${describe(font)}`);
    if (finite(sizePt, 'font size') <= 0) throw new PdfInputError(`font size must be above 0, not ${sizePt}`);
    this.font = font;
    this.fontSizePt = sizePt;
  }

  get fontSizeMm(): number {
    return this.fontSizePt * MM_PER_PT;
  }

  /** Width in millimetres of a text in the current font and size, from the advance widths without kerning. */
  textWidth(text: string): number {
    return advanceWidthEm(this.font, text) * this.fontSizeMm;
  }

  line(x1: number, y1: number, x2: number, y2: number): void {
    this.ops.push(
      moveTo(finite(x1, 'line start x'), finite(y1, 'line start y')),
      lineTo(finite(x2, 'line end x'), finite(y2, 'line end y')),
      stroke(),
    );
  }

  /** A stroked, unfilled rectangle from its top-left corner. */
  rect(x: number, y: number, width: number, height: number): void {
    this.ops.push(
      rectangle(finite(x, 'rectangle x'), finite(y, 'rectangle y'), finite(width, 'rectangle width'), finite(height, 'rectangle height')),
      stroke(),
    );
  }

  /**
   * Draws one line of text anchored at (x, y). The baseline drop and the
   * centring are taken along the current x and y axes, then the text turns
   * about its start point.
   */
  text(text: string, x: number, y: number, options: TextOptions = {}): void {
    const { align = 'left', baseline = 'top', angle = 0 } = options;
    finite(x, 'text x');
    finite(y, 'text y');
    finite(angle, 'text angle');
    const startX = align === 'center' ? x - this.textWidth(text) / 2 : x;
    const startY = y + BASELINE_DROP[baseline] * this.fontSizeMm;
    const rad = (angle * Math.PI) / 180;
    const cos = Math.cos(rad) * MM_PER_PT;
    const sin = Math.sin(rad) * MM_PER_PT;
    const hex = encodeWinAnsi(text)
      .map((g) => g.code.toString(16).padStart(2, '0'))
      .join('');
    // y runs downwards here, so the text matrix flips the glyphs back upright;
    // with the page's own flip the two cancel and nothing is mirrored.
    this.ops.push(
      beginText(),
      setFontAndSize(this.fontKeys.get(this.font)!, this.fontSizePt),
      setTextMatrix(cos, -sin, -sin, -cos, startX, startY),
      showText(PDFHexString.of(hex)),
      endText(),
    );
  }

  /** The finished file. The page can be written more than once. */
  async toBytes(): Promise<Uint8Array> {
    this.doc.context.assign(this.contentsRef, PDFContentStream.of(this.doc.context.obj({}), [...this.ops], false));
    return this.doc.save({ useObjectStreams: false });
  }
}

function unitRgb(rgb: Rgb, what: string): [number, number, number] {
  return [0, 1, 2].map((i) => {
    const c = finite(rgb[i], what);
    if (c < 0 || c > 255) throw new PdfInputError(`${what} components must lie in 0 to 255, not ${c}`);
    return c / 255;
  }) as [number, number, number];
}
