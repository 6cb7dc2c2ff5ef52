import type { ChequeTemplate, PrinterCalibration, PrintJob } from '../model/types';
import { placement, resolveLeafFrame } from './layout';
import { describe, PdfInputError, PdfPage, type Rgb } from './page';
import { A4_HEIGHT_MM, A4_WIDTH_MM } from './paper';
import { leafPlacement } from './placement';

const OUTLINE: Rgb = [80, 80, 90];
const HEADER: Rgb = [50, 50, 60];
const MUTED: Rgb = [100, 100, 110];
const TICK: Rgb = [150, 150, 160];
const GUIDE: Rgb = [37, 99, 235];

export const RULER_NOTE =
  'Place your physical cheque over the 180x90mm box below to verify exact 1:1 millimeter alignment.';

export function testSheetHeader(name: string, width: number, height: number): string {
  return `ALIGNMENT TEST: ${name} (${width}x${height}mm) | Scale: 100% Actual Size (1:1)`;
}

function guideValue(value: unknown, what: string): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) {
    throw new PdfInputError(`Cannot compose the test sheet: ${what} must be a finite number, not ${describe(value)}.`);
  }
  return value;
}

/**
 * The leaf's outline with its two millimetre scales, which never move, and
 * blue guides where the date, payee and figures will print, moved by the
 * calibration's shifts. The ruler variant is for plain A4 paper.
 */
export async function buildAlignmentTestJob(
  template: ChequeTemplate,
  calibration: PrinterCalibration,
  feedStyle?: string,
  isRulerTest: boolean = true,
  trayAlignment?: string,
): Promise<PrintJob> {
  const frame = resolveLeafFrame(template, calibration, feedStyle, trayAlignment);
  const { width: W, height: H, shiftX: h, shiftY: v } = frame;
  const date = placement(template, 'date');
  const payee = placement(template, 'payee');
  const amount = placement(template, 'amount');
  // Unlike the cheque, a pitch of 0 falls back here: eight boxes on top of each other guide nobody.
  const rawPitch = template.dateBoxPitch;
  const pitch = typeof rawPitch === 'number' && rawPitch !== 0 && !Number.isNaN(rawPitch) ? guideValue(rawPitch, 'the date box pitch') : 6.2;
  const dx = guideValue(date.x ?? 120.5, 'the date position x') + h;
  const dy = guideValue(date.y ?? 7.5, 'the date position y') + v;
  // The payee and amount guides show the template's own numbers, with no fallback.
  const px = guideValue(payee.x, 'the payee position x') + h;
  const py = guideValue(payee.y, 'the payee position y') + v;
  const ax = guideValue(amount.x, 'the amount position x') + h;
  const ay = guideValue(amount.y, 'the amount position y') + v;

  const page = await PdfPage.create();
  page.setTransform(leafPlacement(frame.feedStyle, frame.trayAlignment, W, H));

  page.setStrokeColor(OUTLINE);
  page.setLineWidth(0.5);
  page.rect(0, 0, W, H);

  page.setTextColor(HEADER);
  page.setFont('Helvetica-Bold', isRulerTest ? 9 : 8);
  page.text(testSheetHeader(template.name, W, H), W / 2, isRulerTest ? 6 : 8, { align: 'center', baseline: 'top' });
  if (isRulerTest) {
    page.setTextColor(MUTED);
    page.setFont('Helvetica', 7.5);
    page.text(RULER_NOTE, W / 2, 11.5, { align: 'center', baseline: 'top' });
  }

  // The scale numbers keep the face of the text above: bold on the leaf sheet, regular on the ruler.
  page.setStrokeColor(TICK);
  page.setLineWidth(0.25);
  page.setTextColor(MUTED);
  page.setFont(isRulerTest ? 'Helvetica' : 'Helvetica-Bold', 6);
  for (let x = 10; x <= W - 10; x += 10) {
    page.line(x, 0, x, x % 50 === 0 ? 5 : 3.5);
    page.text(String(x), x, 6, { align: 'center', baseline: 'top' });
  }
  for (let y = 10; y <= H - 10; y += 10) {
    page.line(0, y, y % 50 === 0 ? 5 : 3.5, y);
    page.text(String(y), 5.5, y, { align: 'left', baseline: 'middle' });
  }

  page.setStrokeColor(GUIDE);
  page.setLineWidth(0.35);
  for (let i = 0; i < 8; i++) page.rect(dx + i * pitch, dy, pitch - 0.5, 6.5);
  page.line(px, py + 5.5, px + 115, py + 5.5);
  page.rect(ax, ay - 1, 42, 8.5);

  return { bytes: await page.toBytes(), widthMm: A4_WIDTH_MM, heightMm: A4_HEIGHT_MM };
}
