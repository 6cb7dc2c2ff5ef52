// What an edit of a one-line text box will leave in it, told before the engine makes the edit,
// so a field with a rule can refuse the edit instead of undoing it. Pure: no DOM.

/** The box's text and selection (start <= end; a caret when they are equal). */
export interface BoxState {
  text: string;
  start: number;
  end: number;
}

// insertFromComposition: the commit of an input method that WebKit makes after the composition ended.
const INSERTS = new Set(['insertText', 'insertFromPaste', 'insertFromDrop', 'insertReplacementText', 'insertFromYank', 'insertFromComposition']);

/**
 * Line breaks inserted into a one-line box: trailing ones are dropped, the others become
 * blanks, as the engines do before inserting.
 */
export function oneLine(inserted: string): string {
  return inserted.replace(/[\r\n]+$/, '').replace(/\r\n|\r|\n/g, ' ');
}

/**
 * The text after an edit of the given input type replaces the selection, or undefined where the
 * result cannot be told in advance (a deletion from a caret, which may take a word or a
 * cluster; an edit type not known here). Undefined edits are left to happen and checked after.
 */
export function textAfterEdit(box: BoxState, inputType: string, inserted: string | null): string | undefined {
  const before = box.text.slice(0, box.start);
  const after = box.text.slice(box.end);
  if (INSERTS.has(inputType)) return inserted === null ? undefined : before + oneLine(inserted) + after;
  if (inputType.startsWith('delete') && box.start < box.end) return before + after;
  return undefined;
}

/** The texts a drop of `inserted` can leave, one for each place of the caret it lands at. */
export function textsAfterDrop(text: string, inserted: string): string[] {
  const line = oneLine(inserted);
  return Array.from({ length: text.length + 1 }, (_, at) => text.slice(0, at) + line + text.slice(at));
}
