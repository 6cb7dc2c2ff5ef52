// Composing a cheque PDF (the full print job: layout, drawing, the file's bytes) against drawing
// the same texts on a bare pdf-lib page with pdf-lib's own wrapping. Run by scripts/bench.sh.
import { degrees, PDFDocument, rgb, StandardFonts } from 'pdf-lib';
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE, type ChequeData } from '../../frontend/src/model';
import { buildChequeJob } from '../../frontend/src/pdf';
import { amountToWords, formatAmount } from '../../frontend/src/texts';
import { median, publish, table } from '../lib/report.mjs';

const WARM_UP = 50;
const RUNS = Number(process.env.BENCH_PDF_RUNS ?? 300);
const PT_PER_MM = 72 / 25.4;

const cheque: ChequeData = {
  bankId: STANDARD_TEMPLATE.id,
  chequeType: 'account_payee',
  date: '2026-12-24',
  payee: 'Ceylon Electricity Board (Colombo South)',
  amount: 1234567.89,
  amountInWords: amountToWords(1234567.89),
};

async function subject(): Promise<Uint8Array> {
  return (await buildChequeJob(cheque, STANDARD_TEMPLATE, DEFAULT_CALIBRATION)).bytes;
}

// The same marks, by hand: eight date digits, payee, words wrapped to 90 mm, figures and the
// crossing, on a page turned a quarter like the default feed.
async function baseline(): Promise<Uint8Array> {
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

async function timed(make: () => Promise<Uint8Array>): Promise<number> {
  const start = performance.now();
  const bytes = await make();
  const ms = performance.now() - start;
  // A failed composition would be timed as a fast one.
  if (String.fromCharCode(...bytes.subarray(0, 5)) !== '%PDF-') throw new Error('not a PDF');
  return ms;
}

function p95(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))];
}

test('cheque PDF against a bare pdf-lib page', async () => {
  // The first call of each, in a fresh worker: what the first print of a session pays.
  const firstSubject = await timed(subject);
  const firstBaseline = await timed(baseline);
  for (let i = 0; i < WARM_UP; i++) {
    await timed(subject);
    await timed(baseline);
  }
  const s: number[] = [];
  const b: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    s.push(await timed(subject));
    b.push(await timed(baseline));
  }
  const bytes = { subject: (await subject()).length, baseline: (await baseline()).length };
  publish(
    'pdf',
    table(
      'Composing a cheque PDF',
      `\`buildChequeJob\` (standard template, default calibration, account-payee cheque with words over two ` +
        `lines) against the same texts drawn on a bare pdf-lib page; ${RUNS} alternating runs after ${WARM_UP} ` +
        `warm-up runs, Node.js ${process.version}. File sizes: ${bytes.subject} and ${bytes.baseline} bytes.`,
      [
        { measure: 'median', unit: 'ms', subject: median(s), baseline: median(b), digits: 2,
          aim: { text: '< 20 ms', met: median(s) < 20 } },
        { measure: '95th percentile', unit: 'ms', subject: p95(s), baseline: p95(b), digits: 2 },
        { measure: 'first call in the process', unit: 'ms', subject: firstSubject, baseline: firstBaseline, digits: 2 },
      ],
    ),
  );
});
