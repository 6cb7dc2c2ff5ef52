// The first cheque of a session once the page has prepared its PDF layer while idle
// (`preparePdfLayer`, as main.tsx runs it after the first drawing), against the same first call
// without that preparation. Each in a worker of its own, so nothing else has warmed it; the
// cold side is the first call of compose.run.ts. Run by scripts/bench.sh.
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE } from '../../frontend/src/model';
import { buildChequeJob, preparePdfLayer } from '../../frontend/src/pdf';
import { amountToWords } from '../../frontend/src/texts';
import { publish, table } from '../lib/report.mjs';

test('the first cheque after the idle preparation', async () => {
  const prepareStart = performance.now();
  await preparePdfLayer();
  const prepare = performance.now() - prepareStart;
  // Another cheque than the sample, as a user's first would be.
  const data = {
    bankId: STANDARD_TEMPLATE.id, chequeType: 'crossed' as const, date: '2026-12-24', payee: 'Ceylon Electricity Board',
    amount: 98765.43, amountInWords: amountToWords(98765.43),
  };
  const start = performance.now();
  const job = await buildChequeJob(data, STANDARD_TEMPLATE, DEFAULT_CALIBRATION);
  const first = performance.now() - start;
  if (job.bytes.length < 1000) throw new Error('not a cheque');
  publish(
    'pdf-first',
    table(
      'Composing a cheque PDF: the first of a session',
      `The page prepares its PDF layer (one sample cheque composed and dropped) while idle after its first ` +
        `drawing; then the first cheque of the session. Baseline: the preparation itself, which is what the ` +
        `first cheque cost before. Node.js ${process.version}, a fresh worker.`,
      [{ measure: 'first cheque after the preparation', unit: 'ms', subject: first, baseline: prepare, digits: 2,
        aim: { text: '< 5 ms', met: first < 5 } }],
    ),
  );
});
