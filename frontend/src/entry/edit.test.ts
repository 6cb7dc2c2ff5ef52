import { describe, expect, test } from 'vitest';
import { oneLine, textAfterEdit, textsAfterDrop } from './edit';

describe('textAfterEdit', () => {
  test.each([
    ['a key at a caret', { text: '1500', start: 1, end: 1 }, 'insertText', 'w', '1w500'],
    ['a key over a selection', { text: '1500', start: 1, end: 3 }, 'insertText', '2', '120'],
    ['a paste over everything', { text: '1500', start: 0, end: 4 }, 'insertFromPaste', '12.50', '12.50'],
    ['a pasted line with its line end', { text: '', start: 0, end: 0 }, 'insertFromPaste', '250\r\n', '250'],
    ['a drop at the caret', { text: '15', start: 2, end: 2 }, 'insertFromDrop', '00', '1500'],
    ['an input method\'s commit made after its composition ended', { text: '1500', start: 1, end: 1 }, 'insertFromComposition', 'ｗ', '1ｗ500'],
    ['a spelling replacement', { text: 'ab', start: 0, end: 2 }, 'insertReplacementText', 'x', 'x'],
    ['a deletion of a selection', { text: '12.50', start: 2, end: 4 }, 'deleteContentBackward', null, '120'],
    ['a cut', { text: '12.50', start: 0, end: 3 }, 'deleteByCut', null, '50'],
  ])('%s', (_name, box, inputType, inserted, expected) => {
    expect(textAfterEdit(box, inputType, inserted)).toBe(expected);
  });

  test.each([
    ['a deletion from a caret, which may take a word or a cluster', { text: '1500', start: 2, end: 2 }, 'deleteWordBackward', null],
    ['an insertion whose text the engine does not give', { text: '1500', start: 2, end: 2 }, 'insertFromPaste', null],
    ['an edit of a kind not known here', { text: '1500', start: 0, end: 4 }, 'historyUndo', null],
  ])('cannot tell %s', (_name, box, inputType, inserted) => {
    expect(textAfterEdit(box, inputType, inserted)).toBeUndefined();
  });
});

test('line breaks inside an inserted line become blanks', () => {
  expect(oneLine('1\n2\r\n3\r4\n\n')).toBe('1 2 3 4');
});

test('a drop can land at any place of the caret', () => {
  expect(textsAfterDrop('15', '0\n')).toEqual(['015', '105', '150']);
});
