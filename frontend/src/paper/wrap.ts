/** Width of a text in millimetres, in the font and size the lines will be drawn in. */
export type Measure = (text: string) => number;

/**
 * Greedy word wrap. Paragraphs break at LF or CRLF and an empty paragraph
 * keeps its empty line; words are split at every single space, so a run of
 * spaces survives as empty words; a word joins the line while the line,
 * one space and the word fit in `width` (an exact fill fits). A word wider
 * than the whole width is cut between characters, without a hyphen: the
 * start that fits in what is left of the line stays there, the rest goes on
 * in pieces of at most `width`, and the last piece can take further words.
 * Nothing is dropped.
 */
export function wrapText(text: string, width: number, measure: Measure): string[] {
  const lines: string[] = [];
  for (const paragraph of text.split(/\r?\n/)) lines.push(...wrapParagraph(paragraph, width, measure));
  return lines;
}

function wrapParagraph(paragraph: string, width: number, measure: Measure): string[] {
  const lines: string[] = [];
  const space = measure(' ');
  let line: string[] = [];
  let lineWidth = 0;

  for (const word of paragraph.split(' ')) {
    const wordWidth = measure(word);
    const gap = line.length > 0 ? space : 0;
    if (lineWidth + gap + wordWidth <= width) {
      line.push(word);
      lineWidth += gap + wordWidth;
      continue;
    }
    if (wordWidth <= width) {
      lines.push(line.join(' '));
      line = [word];
      lineWidth = wordWidth;
      continue;
    }
    const pieces = cutWord(word, width - lineWidth - gap, width, measure);
    const head = pieces.shift()!;
    if (head !== '') line.push(head);
    if (line.length > 0) lines.push(line.join(' '));
    const tail = pieces.pop() ?? '';
    lines.push(...pieces);
    line = [tail];
    lineWidth = measure(tail);
  }
  lines.push(line.join(' '));
  return lines;
}

// The first piece is the longest start narrower than `room` (possibly empty);
// each later piece is at most `width` wide but always holds one character at
// least, so even a glyph wider than the whole width cannot stall the cut.
function cutWord(word: string, room: number, width: number, measure: Measure): string[] {
  const chars = Array.from(word);
  let i = 0;
  while (i < chars.length && measure(chars.slice(0, i + 1).join('')) < room) i++;
  const pieces = [chars.slice(0, i).join('')];
  let start = i;
  for (; i < chars.length; i++) {
    if (i > start && measure(chars.slice(start, i + 1).join('')) > width) {
      pieces.push(chars.slice(start, i).join(''));
      start = i;
    }
  }
  pieces.push(chars.slice(start).join(''));
  return pieces;
}
