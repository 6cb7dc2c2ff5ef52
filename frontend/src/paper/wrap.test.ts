import { describe, expect, test } from 'vitest';
import { wrapText } from './wrap';

// One millimetre per character, spaces included, so the breaks can be read off the strings.
const perChar = (s: string) => Array.from(s).length;

describe('wrapText', () => {
  test.each([
    ['words that fit stay on one line', 'ab cd', 10, ['ab cd']],
    ['a line may fill the width exactly', 'abc def', 7, ['abc def']],
    ['one unit over breaks before the word', 'abc defg', 7, ['abc', 'defg']],
    ['greedy, not balanced', 'aa bb cc dd', 5, ['aa bb', 'cc dd']],
    ['LF and CRLF both start a paragraph', 'ab\ncd\r\nef', 10, ['ab', 'cd', 'ef']],
    ['an empty paragraph keeps its empty line', 'ab\n\ncd', 10, ['ab', '', 'cd']],
    ['a lone CR is no break', 'ab\rcd', 10, ['ab\rcd']],
    ['runs of spaces survive as empty words', 'a  b', 10, ['a  b']],
    ['a break inside a run of spaces keeps the rest', 'aaa   b', 4, ['aaa ', ' b']],
    ['empty text gives one empty line', '', 10, ['']],
    // A too-long word: what fits after the line's space stays there (strictly under the room left),
    // the rest is cut into width-sized pieces and the last piece takes the following words.
    ['a long word is cut after the words before it', 'ab cdefghijk lm', 5, ['ab c', 'defgh', 'ijk', 'lm']],
    ['the last piece of a cut takes further words', 'abcdefg h', 5, ['abcd', 'efg h']],
    ['a long word on an empty line', 'abcdefghijkl', 5, ['abcd', 'efghi', 'jkl']],
    ['no room left: the whole word moves on', 'abcd efghijkl', 5, ['abcd', 'efghi', 'jkl']],
  ])('%s', (_name, text, width, lines) => {
    expect(wrapText(text, width, perChar)).toEqual(lines);
  });

  test('a glyph wider than the whole width still gets a line of its own and nothing is lost', () => {
    const wide = (s: string) => Array.from(s).reduce((w, c) => w + (c === 'W' ? 8 : 1), 0);
    const lines = wrapText('aWWb', 5, wide);
    expect(lines.join('')).toBe('aWWb');
    expect(lines).toEqual(['a', 'W', 'W', 'b']);
  });

  test('characters outside the basic plane are cut whole', () => {
    expect(wrapText('😀😀😀😀😀😀', 3, perChar)).toEqual(['😀😀', '😀😀😀', '😀']);
  });
});
