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
// Each session is a fresh process with a fresh private folder, as after a login: its first print
// writes the engine out. The firsts are single samples, so several sessions give their median.
const SESSIONS = Number(process.env.BENCH_PRINT_SESSIONS ?? 5);
const RUNS = Number(process.env.BENCH_PRINT_RUNS ?? 6);
const [program, queue] = process.argv.slice(2);
const pdf = join(dirname(fileURLToPath(import.meta.url)), 'cheque.pdf');

function session() {
  const runtime = mkdtempSync(join(tmpdir(), 'vantrel-bench-run.'));
  try {
    return execFileSync(program, [queue, pdf, String(RUNS)], {
      env: { ...process.env, XDG_RUNTIME_DIR: runtime },
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'inherit'],
    });
  } finally {
    rmSync(runtime, { recursive: true, force: true });
  }
}

if (!program || !existsSync(program)) {
  publish('print', notBuilt(TITLE, `the direct print program (${program}) is missing`));
} else {
  const samples = { direct: { first: [], warm: [] }, lp: { first: [], warm: [] } };
  for (let i = 0; i < SESSIONS; i++) {
    for (const line of session().trim().split('\n')) {
      const [way, when, returned, completed] = line.split(' ');
      samples[way][when].push({ returned: Number(returned), completed: Number(completed) });
    }
  }
  const med = (way, when, key) => median(samples[way][when].map((s) => s[key]));
  const row = (measure, when, key, limit) => {
    const subject = med('direct', when, key);
    const baseline = med('lp', when, key);
    return { measure, unit: 'ms', subject, baseline, digits: 1,
             aim: { text: `<= ${limit}x`, met: subject <= limit * baseline } };
  };
  publish(
    'print',
    table(
      TITLE,
      `The application's \`print_pdf_direct\` (temporary PDF, the embedded \`vantrel_print_engine\` ` +
        `"-print-to QUEUE -silent -print-settings paper=A4,portrait,noscale") against \`lp -d QUEUE\` of the same ` +
        `cheque PDF, on a private cupsd with a cups-pdf queue; one job at a time, alternating. ${SESSIONS} sessions ` +
        `(each a new process and a new private folder, so its first print writes the engine out) of ${RUNS} prints ` +
        `each: medians of the ${SESSIONS} firsts and of the ${SESSIONS * (RUNS - 1)} later ones. "Returned" is when ` +
        `the call came back, "completed" when CUPS no longer lists the job as active.`,
      [
        row('returned', 'warm', 'returned', 1.2),
        row('completed', 'warm', 'completed', 1.2),
        row('first of the session, returned (engine written out)', 'first', 'returned', 1.5),
        row('first of the session, completed', 'first', 'completed', 1.5),
      ],
    ),
  );
}
