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

export interface GrayImage {
  width: number;
  height: number;
  /** Row by row, 0 black to 255 white. */
  pixels: Uint8Array;
  /** Pixels per millimetre. */
  scale: number;
}

/** Renders the page in grey at `pxPerMm` (anti-aliased, as a printer driver would see it). */
export function renderGray(bytes: Uint8Array, pxPerMm: number): GrayImage {
  const pgm = withFile(bytes, (file, dir) => {
    execFileSync('pdftoppm', ['-gray', '-r', String(pxPerMm * 25.4), '-singlefile', file, join(dir, 'page')]);
    return readFileSync(join(dir, 'page.pgm'));
  });
  // Binary PGM: "P5", width, height, maxval, one whitespace, then the samples.
  const header = /^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(pgm.subarray(0, 64).toString('latin1'));
  if (!header) throw new Error('pdftoppm gave no PGM image');
  const [width, height] = [Number(header[1]), Number(header[2])];
  return { width, height, pixels: new Uint8Array(pgm.subarray(header[0].length)), scale: pxPerMm };
}

/** Bounding box in millimetres of the dark pixels inside a region given in millimetres, or null. */
export function inkBox(
  image: GrayImage,
  region: { left: number; top: number; right: number; bottom: number },
): { left: number; top: number; right: number; bottom: number } | null {
  const s = image.scale;
  let box: { left: number; top: number; right: number; bottom: number } | null = null;
  for (let py = Math.max(0, Math.floor(region.top * s)); py < Math.min(image.height, Math.ceil(region.bottom * s)); py++) {
    for (let px = Math.max(0, Math.floor(region.left * s)); px < Math.min(image.width, Math.ceil(region.right * s)); px++) {
      if (image.pixels[py * image.width + px] >= 128) continue;
      const [x, y] = [px / s, py / s];
      box = box
        ? { left: Math.min(box.left, x), top: Math.min(box.top, y), right: Math.max(box.right, x + 1 / s), bottom: Math.max(box.bottom, y + 1 / s) }
        : { left: x, top: y, right: x + 1 / s, bottom: y + 1 / s };
    }
  }
  return box;
}
