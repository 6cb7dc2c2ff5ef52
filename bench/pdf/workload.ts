// The composition workload shared by the Node.js run (compose.run.ts) and the web view's
// (webview.run.ts): the cheque through the page's own composer, and the same texts drawn on a bare
// pdf-lib page with pdf-lib's own wrapping.
import { degrees, PDFDocument, rgb, StandardFonts } from 'pdf-lib';
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE, type ChequeData } from '../../frontend/src/model';
import { buildChequeJob } from '../../frontend/src/pdf';
import { amountToWords, formatAmount } from '../../frontend/src/texts';

const PT_PER_MM = 72 / 25.4;

const cheque: ChequeData = {
  bankId: STANDARD_TEMPLATE.id,
  chequeType: 'account_payee',
  date: '2026-12-24',
  payee: 'Ceylon Electricity Board (Colombo South)',
  amount: 1234567.89,
  amountInWords: amountToWords(1234567.89),
};

export async function subject(): Promise<Uint8Array> {
  return (await buildChequeJob(cheque, STANDARD_TEMPLATE, DEFAULT_CALIBRATION)).bytes;
}

// The same marks, by hand: eight date digits, payee, words wrapped to 90 mm, figures and the
// crossing, on a page turned a quarter like the default feed.
export async function baseline(): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const page = doc.addPage([210 * PT_PER_MM, 297 * PT_PER_MM]);
  const [helvetica, bold, courier] = await Promise.all([
    doc.embedFont(StandardFonts.Helvetica),
    doc.embedFont(StandardFonts.HelveticaBold),
    doc.embedFont(StandardFonts.CourierBold),
  ]);
  const at = (xMm: number, yMm: number) => ({ x: (105 + 45 - yMm) * PT_PER_MM, y: (150 - 90 + xMm) * PT_PER_MM });
  const turned = { rotate: degrees(90), color: rgb(0, 0, 0) };
  const digits = cheque.date.replaceAll('-', '').split('').reverse();
  digits.forEach((d, i) => page.drawText(d, { ...at(120.5 + i * 6.2, 10.7), font: courier, size: 13, ...turned }));
  page.drawText(cheque.payee, { ...at(18, 20.5), font: helvetica, size: 12.5, ...turned });
  page.drawText(cheque.amountInWords, {
    ...at(18, 31), font: helvetica, size: 11, maxWidth: 90 * PT_PER_MM, lineHeight: 6.2 * PT_PER_MM, ...turned,
  });
  page.drawText(`** ${formatAmount(cheque.amount ?? 0)} **`, { ...at(125, 38), font: helvetica, size: 13.5, ...turned });
  page.drawLine({ start: at(2.5, 17), end: at(24.5, 0), thickness: 0.45 * PT_PER_MM });
  page.drawLine({ start: at(2.5, 24), end: at(33.5, 0), thickness: 0.45 * PT_PER_MM });
  page.drawText('A/C PAYEE ONLY', { ...at(14, 16), font: bold, size: 7, rotate: degrees(90 + 37.6) });
  return doc.save();
}

/** Times one composition; a failed one would be timed as a fast one, so the bytes are checked. */
export async function timed(make: () => Promise<Uint8Array>): Promise<number> {
  const start = performance.now();
  const bytes = await make();
  const ms = performance.now() - start;
  if (String.fromCharCode(...bytes.subarray(0, 5)) !== '%PDF-') throw new Error('not a PDF');
  return ms;
}
