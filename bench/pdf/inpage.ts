// Bundled by webview.run.ts and run inside the application's web view: the same workload as the
// Node.js run, with the page's own idle preparation for the first cheque of a session.
import { preparePdfLayer } from '../../frontend/src/pdf';
import { baseline, subject, timed } from './workload';

export interface InPageTimes {
  first: { subject: number; baseline: number };
  subject: number[];
  baseline: number[];
}

/** First calls, then alternating runs after a warm-up: in a copy of the modules nothing has warmed. */
export async function compose(warmUp: number, runs: number): Promise<InPageTimes> {
  const first = { subject: await timed(subject), baseline: await timed(baseline) };
  for (let i = 0; i < warmUp; i++) {
    await timed(subject);
    await timed(baseline);
  }
  const times: InPageTimes = { first, subject: [], baseline: [] };
  for (let i = 0; i < runs; i++) {
    times.subject.push(await timed(subject));
    times.baseline.push(await timed(baseline));
  }
  return times;
}

/** The first cheque after the preparation the page runs while idle, in a fresh copy of the modules. */
export async function firstAfterPreparation(): Promise<{ prepare: number; first: number }> {
  const start = performance.now();
  await preparePdfLayer();
  const prepare = performance.now() - start;
  return { prepare, first: await timed(subject) };
}
