// Composing a cheque PDF (the full print job: layout, drawing, the file's bytes) against drawing
// the same texts on a bare pdf-lib page with pdf-lib's own wrapping (workload.ts). Run by
// scripts/bench.sh.
import { median, publish, table } from '../lib/report.mjs';
import { baseline, subject, timed } from './workload';

const WARM_UP = Number(process.env.BENCH_PDF_WARM_UP ?? 50);
const RUNS = Number(process.env.BENCH_PDF_RUNS ?? 300);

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
