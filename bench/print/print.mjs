// A direct print through CUPS against `lp` of the same file.
//   node bench/print/print.mjs PROGRAM QUEUE   (inside tests/support/with-cupsd.sh -q QUEUE)
// PROGRAM is bench_direct_print (bench/print/direct_print.cpp); it prints the cheque in
// bench/print/cheque.pdf, a page our composer made, alternating the two ways.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { median, notBuilt, publish, table } from '../lib/report.mjs';

const TITLE = 'A direct print through CUPS';
const RUNS = Number(process.env.BENCH_PRINT_RUNS ?? 11);
const [program, queue] = process.argv.slice(2);
const pdf = join(dirname(fileURLToPath(import.meta.url)), 'cheque.pdf');

if (!program || !existsSync(program)) {
  publish('print', notBuilt(TITLE, `the direct print program (${program}) is missing`));
} else {
  // A fresh private temp folder, so the first print writes the engine out as a first start would.
  const runtime = mkdtempSync(join(tmpdir(), 'vantrel-bench-run.'));
  let out;
  try {
    out = execFileSync(program, [queue, pdf, String(RUNS)], {
      env: { ...process.env, XDG_RUNTIME_DIR: runtime },
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'inherit'],
    });
  } finally {
    rmSync(runtime, { recursive: true, force: true });
  }
  const samples = { direct: { first: [], warm: [] }, lp: { first: [], warm: [] } };
  for (const line of out.trim().split('\n')) {
    const [way, when, returned, completed] = line.split(' ');
    samples[way][when].push({ returned: Number(returned), completed: Number(completed) });
  }
  const med = (way, key) => median(samples[way].warm.map((s) => s[key]));
  const first = (way, key) => samples[way].first[0][key];
  const row = (measure, subject, baseline) => ({ measure, unit: 'ms', subject, baseline, digits: 1 });
  publish(
    'print',
    table(
      TITLE,
      `The application's \`print_pdf_direct\` (temporary PDF, the embedded \`vantrel_print_engine\` ` +
        `"-print-to QUEUE -silent -print-settings paper=A4,portrait,noscale") against \`lp -d QUEUE\` of the same ` +
        `cheque PDF, on a private cupsd with a cups-pdf queue; one job at a time, medians of ${RUNS - 1} after the ` +
        `first of each. "Returned" is when the call came back, "completed" when CUPS no longer lists the job as active.`,
      [
        row('returned', med('direct', 'returned'), med('lp', 'returned')),
        row('completed', med('direct', 'completed'), med('lp', 'completed')),
        row('first of the session, returned (engine written out)', first('direct', 'returned'), first('lp', 'returned')),
        row('first of the session, completed', first('direct', 'completed'), first('lp', 'completed')),
      ],
    ),
  );
}
