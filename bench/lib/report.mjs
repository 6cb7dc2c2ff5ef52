// Shared by the benchmark runners: summary statistics, the table each one prints, and the section
// it leaves for scripts/bench.sh to gather into bench/results.md.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

export function ratio(subject, baseline) {
  return baseline > 0 ? subject / baseline : Number.NaN;
}

const fmt = (v, digits) => (Number.isFinite(v) ? v.toFixed(digits) : 'n/a');

/**
 * rows: { measure, unit, subject, baseline, digits?, aim?: { text, met } }
 * Prints the table with each row's ratio to its baseline and returns it as Markdown.
 */
export function table(title, note, rows) {
  const lines = [
    `### ${title}`,
    '',
    note,
    '',
    '| measure | subject | baseline | ratio | aim | met |',
    '|---|---:|---:|---:|---|---|',
  ];
  for (const r of rows) {
    const d = r.digits ?? 1;
    const aim = r.aim ? r.aim.text : '';
    const met = r.aim ? (r.aim.met ? 'yes' : 'no') : '';
    lines.push(
      `| ${r.measure} | ${fmt(r.subject, d)} ${r.unit} | ${fmt(r.baseline, d)} ${r.unit} | ` +
        `${fmt(ratio(r.subject, r.baseline), 2)}x | ${aim} | ${met} |`,
    );
  }
  return lines.join('\n') + '\n';
}

/** A section for a subject that is not there to measure. */
export function notBuilt(title, what) {
  return `### ${title}\n\nnot built yet: ${what}\n`;
}

/** Prints the section and leaves it as NAME.md in BENCH_RESULTS_DIR for the results file. */
export function publish(name, markdown) {
  process.stdout.write('\n' + markdown + '\n');
  const dir = process.env.BENCH_RESULTS_DIR;
  if (!dir) return;
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, `${name}.md`), markdown);
}
