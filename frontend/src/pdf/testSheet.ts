import type { ChequeTemplate, PrinterCalibration, PrintJob } from '../model/types';
import { resolveDate, resolveLeafSize, resolveText } from '../paper/layout';
import { LEAF_ROOM } from '../paper/standardLayout';
import { PdfPage, type Rgb } from './page';
import { A4_HEIGHT_MM, A4_WIDTH_MM } from './paper';
import { leafPlacement, resolveFeedStyle, resolveTrayAlignment } from './placement';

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

const PAYEE_GUIDE_MM = 115;
const { figuresBox } = LEAF_ROOM;

/**
 * The leaf's outline with its two millimetre scales, which never move, and
 * blue guides where the date, payee and figures will print, moved by the
 * calibration's shifts. Every guide is placed as the cheque itself is, with
 * the same fallbacks. The ruler variant is for plain A4 paper.
 */
export async function buildAlignmentTestJob(
  template: ChequeTemplate,
  calibration: PrinterCalibration,
  feedStyle?: string,
  isRulerTest: boolean = true,
  trayAlignment?: string,
): Promise<PrintJob> {
  const feed = resolveFeedStyle(feedStyle, calibration);
  const tray = resolveTrayAlignment(trayAlignment, calibration);
  const { width: W, height: H, shiftX: h, shiftY: v } = resolveLeafSize(template, calibration);
  const date = resolveDate(template);
  const payee = resolveText(template, 'payee');
  const amount = resolveText(template, 'amount');
  const [dx, dy, pitch] = [date.x + h, date.y + v, date.pitch];
  const [px, py] = [payee.x + h, payee.y + v];
  const [ax, ay] = [amount.x + h, amount.y + v];

  const page = await PdfPage.create();
  page.setTransform(leafPlacement(feed, tray, W, H));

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
  page.line(px, py + 5.5, px + PAYEE_GUIDE_MM, py + 5.5);
  page.rect(ax, ay - figuresBox.aboveMm, figuresBox.widthMm, figuresBox.heightMm);

  return { bytes: await page.toBytes(), widthMm: A4_WIDTH_MM, heightMm: A4_HEIGHT_MM };
}
