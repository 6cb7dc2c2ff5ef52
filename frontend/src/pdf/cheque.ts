import type { ChequeData, ChequeTemplate, PrinterCalibration, PrintJob } from '../model/types';
import { resolvePaperLayout } from '../paper/layout';
import { printedCheque } from '../paper/printedTexts';
import { PdfPage } from './page';
import { A4_HEIGHT_MM, A4_WIDTH_MM } from './paper';
import { leafPlacement, resolveFeedStyle, resolveTrayAlignment } from './placement';

export { CROSSING_TEXT } from '../paper/marks';

const BLACK = [0, 0, 0] as const;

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
  resolvePaperLayout(template, calibration);
  const { layout, marks } = printedCheque(data, template, { ...calibration, feedStyle: feed, trayAlignment: tray });

  const page = await PdfPage.create();
  page.setTransform(leafPlacement(feed, tray, layout.width, layout.height));
  page.setStrokeColor(BLACK);
  page.setTextColor(BLACK);
  for (const line of marks.lines) {
    page.setLineWidth(line.widthMm);
    page.line(line.x1, line.y1, line.x2, line.y2);
  }
  for (const mark of marks.texts) {
    page.setFont(mark.font, mark.sizePt);
    page.text(mark.text, mark.x, mark.y, { align: mark.align, baseline: mark.baseline, angle: mark.angle });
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
