import type { ChequeData, ChequeTemplate, PrinterCalibration, PrintJob } from '../model/types';
import { resolvePaperLayout } from '../paper/layout';
import { printedCheque } from '../paper/printedTexts';
import { LEAF_ROOM } from '../paper/standardLayout';
import { PdfPage } from './page';
import { A4_HEIGHT_MM, A4_WIDTH_MM } from './paper';
import { leafPlacement, resolveFeedStyle, resolveTrayAlignment } from './placement';

const BLACK = [0, 0, 0] as const;
export const CROSSING_TEXT = 'A/C PAYEE ONLY';
const CROSSING_LINE_MM = 0.45;
const CROSSING_TEXT_PT = 7;
const CROSSING_TEXT_ANGLE = 37.6;
/** The date digits sit this far below the top of their boxes. */
const DATE_MIDDLE_MM = 3.2;

/**
 * Draws the cheque's variable parts, and nothing of the leaf's own printing,
 * in leaf coordinates placed on an A4 page for the feed and the tray.
 */
export async function composeChequePdf(
  data: ChequeData,
  template: ChequeTemplate,
  calibration: PrinterCalibration,
  feedStyle?: string,
  trayAlignment?: string,
): Promise<PdfPage> {
  // Everything is resolved and checked first, so a bad value fails the job before any mark exists.
  const feed = resolveFeedStyle(feedStyle, calibration);
  const tray = resolveTrayAlignment(trayAlignment, calibration);
  const layout = resolvePaperLayout(template, calibration);
  const printed = printedCheque(data, template, calibration);
  const { shiftX: h, shiftY: v, fontScale: s } = layout;

  const page = await PdfPage.create();
  page.setTransform(leafPlacement(feed, tray, layout.width, layout.height));
  page.setStrokeColor(BLACK);
  page.setTextColor(BLACK);

  if (data.chequeType !== 'not_crossed') {
    const x0 = layout.crossing.x + h;
    const y0 = layout.crossing.y + v;
    page.setLineWidth(CROSSING_LINE_MM);
    page.line(x0, y0 + 17, x0 + 22, y0);
    page.line(x0, y0 + 24, x0 + 31, y0);
    if (data.chequeType === 'account_payee') {
      page.setFont('Helvetica-Bold', CROSSING_TEXT_PT * s);
      page.text(CROSSING_TEXT, x0 + 16, y0 + 16, { align: 'center', baseline: 'middle', angle: CROSSING_TEXT_ANGLE });
    }
  }

  const { date } = layout;
  page.setFont('Courier-Bold', date.size * s);
  printed.dateBoxes.forEach((box, i) => {
    // A skipped or missing digit leaves its box empty; the others keep their boxes.
    if (box.trim() === '') return;
    const centreX = date.x + h + i * date.pitch + date.pitch / 2;
    page.text(box, centreX, date.y + v + DATE_MIDDLE_MM, { align: 'center', baseline: 'middle' });
  });

  if (printed.payee.text !== '') {
    page.setFont('Helvetica', layout.payee.size * s);
    page.text(printed.payee.text, layout.payee.x + h, layout.payee.y + v);
  }

  page.setFont('Helvetica', layout.words.size * s);
  printed.amountInWords.lines.forEach((line, n) => {
    if (line !== '') page.text(line, layout.words.x + h, layout.words.y + v + n * LEAF_ROOM.wordsPitchMm * s);
  });

  if (printed.amount.text !== '') {
    page.setFont('Helvetica', layout.figures.size * s);
    page.text(printed.amount.text, layout.figures.x + h, layout.figures.y + v);
  }

  return page;
}

/** The composed cheque as the file the printer receives; always an A4 page. */
export async function buildChequeJob(
  data: ChequeData,
  template: ChequeTemplate,
  calibration: PrinterCalibration,
  feedStyle?: string,
  trayAlignment?: string,
): Promise<PrintJob> {
  const page = await composeChequePdf(data, template, calibration, feedStyle, trayAlignment);
  return { bytes: await page.toBytes(), widthMm: A4_WIDTH_MM, heightMm: A4_HEIGHT_MM };
}
