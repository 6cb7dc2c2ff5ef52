// poppler-utils as a second, independent reader of finished pages. Node only.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

function withFile<T>(bytes: Uint8Array, run: (file: string, dir: string) => T): T {
  const dir = mkdtempSync(join(tmpdir(), 'vantrel-pdf-'));
  try {
    const file = join(dir, 'page.pdf');
    writeFileSync(file, bytes);
    return run(file, dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

export interface PopplerFont {
  name: string;
  type: string;
  encoding: string;
  embedded: boolean;
}

export function pdffonts(bytes: Uint8Array): PopplerFont[] {
  const out = withFile(bytes, (file) => execFileSync('pdffonts', [file], { encoding: 'utf8' }));
  return out
    .split('\n')
    .slice(2)
    .filter((l) => l.trim() !== '')
    .map((l) => {
      const m = /^(\S+)\s+(.+?)\s{2,}(\S+)\s+(yes|no)\s+(yes|no)\s+(yes|no)/.exec(l);
      if (!m) throw new Error(`unreadable pdffonts line: ${l}`);
      return { name: m[1], type: m[2], encoding: m[3], embedded: m[4] === 'yes' };
    });
}

export interface PopplerWord {
  text: string;
  /** Box in page millimetres from the top-left corner. */
  xMin: number;
  yMin: number;
  xMax: number;
  yMax: number;
}

const PT = 25.4 / 72;

export function pdftotextWords(bytes: Uint8Array): PopplerWord[] {
  const html = withFile(bytes, (file) => execFileSync('pdftotext', ['-bbox', file, '-'], { encoding: 'utf8' }));
  const words: PopplerWord[] = [];
  const re = /<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g;
  for (const m of html.matchAll(re)) {
    words.push({
      text: m[5].replace(/&amp;/g, '&').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"'),
      xMin: Number(m[1]) * PT,
      yMin: Number(m[2]) * PT,
      xMax: Number(m[3]) * PT,
      yMax: Number(m[4]) * PT,
    });
  }
  return words;
}

/** Renders the page to PNG at the given resolution and returns the image file's bytes. */
export function pdftoppm(bytes: Uint8Array, dpi: number): Buffer {
  return withFile(bytes, (file, dir) => {
    execFileSync('pdftoppm', ['-png', '-r', String(dpi), '-singlefile', file, join(dir, 'page')]);
    return readFileSync(join(dir, 'page.png'));
  });
}
