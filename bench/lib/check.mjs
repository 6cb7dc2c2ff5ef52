// The smoke run's check of the sections the benchmarks left: each named one is there, says no
// failure, and every row of its tables has a value in every column that takes one.
//   node bench/lib/check.mjs DIR NAME...
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const SEPARATOR = /^\|[-:| ]+\|$/;

/** What is wrong with one section's text, one line each; none when it reported every row. */
export function problems(markdown) {
  const found = [];
  const note = markdown.match(/^(failed|not built yet):.*$/m);
  if (note) found.push(note[0]);
  const lines = markdown.split('\n');
  let rows = 0;
  lines.forEach((line, i) => {
    // A table line that is neither a separator nor the header above one is a row.
    if (!line.startsWith('|') || SEPARATOR.test(line) || SEPARATOR.test(lines[i + 1] ?? '')) return;
    rows += 1;
    const [measure, ...cells] = line.slice(1, -1).split('|').map((cell) => cell.trim());
    // subject, baseline and ratio, or the one value; an aim's columns stay empty without one
    const needed = cells.length >= 5 ? cells.slice(0, 3) : cells;
    if (needed.some((cell) => cell === '' || /\bn\/a\b|NaN|undefined|Infinity/.test(cell))) {
      found.push(`row "${measure}" has no value: ${line}`);
    }
  });
  if (rows === 0) found.push('no table rows');
  return found;
}

const [dir, ...names] = process.argv.slice(2);
if (dir) {
  let failed = false;
  for (const name of names) {
    const file = join(dir, `${name}.md`);
    const found = existsSync(file) ? problems(readFileSync(file, 'utf8')) : ['no section written'];
    for (const p of found) console.error(`bench smoke: ${name}: ${p}`);
    if (found.length === 0) console.log(`bench smoke: ${name}: every row reported`);
    failed ||= found.length > 0;
  }
  process.exit(failed ? 1 : 0);
}
