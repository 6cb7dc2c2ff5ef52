import { Encodings } from '@pdf-lib/standard-fonts';

/** One printable character in the standard fonts' WinAnsi (Windows-1252) encoding. */
export interface WinAnsiGlyph {
  code: number;
  /** The glyph name the standard font metrics are keyed by. */
  name: string;
}

const QUESTION: WinAnsiGlyph = { code: 0x3f, name: 'question' };
const SPACE: WinAnsiGlyph = { code: 0x20, name: 'space' };

/** Whether one character has a glyph in the standard fonts (a tab prints as a space). */
export function isWinAnsi(ch: string): boolean {
  const cp = ch.codePointAt(0)!;
  return cp === 0x09 || Encodings.WinAnsi.canEncodeUnicodeCodePoint(cp);
}

/**
 * Encodes a text for the non-embedded standard fonts. Every code point gives
 * exactly one byte, so a character the encoding cannot hold shows as "?" in
 * its place and never shifts, garbles or drops its neighbours. The text is
 * composed first (NFC) so that a letter typed with a separate accent still
 * finds its Windows-1252 form ("e" + U+0301 prints as "é").
 */
export function encodeWinAnsi(text: string): WinAnsiGlyph[] {
  const glyphs: WinAnsiGlyph[] = [];
  for (const ch of text.normalize('NFC')) {
    const cp = ch.codePointAt(0)!;
    if (cp === 0x09) glyphs.push(SPACE);
    else glyphs.push(isWinAnsi(ch) ? Encodings.WinAnsi.encodeUnicodeCodePoint(cp) : QUESTION);
  }
  return glyphs;
}
