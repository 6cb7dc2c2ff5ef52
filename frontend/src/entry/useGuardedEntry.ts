// A one-line box whose text must pass a rule. An edit that the rule refuses leaves the text, the
// caret and the selection exactly as they were: the edit is cancelled before it happens when its
// result can be told (keys, pastes, drops, commits), and otherwise undone at once, before the
// page is drawn again, with the selection put back where it was. Compositions (input methods)
// run unchecked until they end; the committed text is then checked like any other edit. WebKit
// ends a composition over a selection empty, the selection gone, and then inserts what it
// commits: taken away before the composition starts (deleteByComposition) and committed as
// insertFromComposition up to WebKitGTK 2.52; replaced by the composition itself and committed as
// insertText from 2.54. A refused commit puts the box back as it was before the composition.
import { useEffect, useRef, useState, type ChangeEvent, type RefObject } from 'react';
import { textAfterEdit, textsAfterDrop, type BoxState } from './edit';

interface Mark extends BoxState {
  direction: 'forward' | 'backward' | 'none';
}

function markOf(box: HTMLInputElement): Mark {
  const end = box.value.length;
  return {
    text: box.value,
    start: box.selectionStart ?? end,
    end: box.selectionEnd ?? end,
    direction: box.selectionDirection ?? 'none',
  };
}

function putBack(box: HTMLInputElement, mark: Mark) {
  if (box.value !== mark.text) box.value = mark.text;
  if (box.selectionStart !== mark.start || box.selectionEnd !== mark.end || box.selectionDirection !== mark.direction) {
    box.setSelectionRange(mark.start, mark.end, mark.direction);
  }
}

function insertedText(event: InputEvent): string | null {
  return event.data ?? event.dataTransfer?.getData('text/plain') ?? null;
}

export interface GuardedEntry {
  ref: RefObject<HTMLInputElement | null>;
  value: string;
  onChange: (event: ChangeEvent<HTMLInputElement>) => void;
}

/**
 * Props for a controlled `<input>` showing `text`. `onEntry` gets each changed text that
 * `accepts` takes; a refused one never reaches it.
 */
export function useGuardedEntry(text: string, accepts: (text: string) => boolean, onEntry: (text: string) => void): GuardedEntry {
  const ref = useRef<HTMLInputElement>(null);
  // While an input method composes, the box shows its text unchecked.
  const [composed, setComposed] = useState<string | null>(null);
  const latest = useRef({ text, accepts, onEntry });
  latest.current = { text, accepts, onEntry };
  // Where a refused edit puts the box back: taken as the edit begins. A drop or a composition
  // takes it at its start and holds it until it is over, as the engine moves the caret meanwhile.
  const restorePoint = useRef<Mark | null>(null);
  const held = useRef(false);
  const composing = useRef(false);
  // A composition ended empty; its commit may still come as the next edit.
  const awaitingCommit = useRef(false);

  const release = () => {
    held.current = false;
    restorePoint.current = null;
  };

  const refuse = (box: HTMLInputElement) => {
    const { text: shown, onEntry: enter } = latest.current;
    const caret = Math.min(box.selectionStart ?? shown.length, shown.length);
    const point = restorePoint.current ?? { text: shown, start: caret, end: caret, direction: 'none' as const };
    // A drop that moves text inside the box reports its deletion before its insertion is refused.
    if (point.text !== shown) enter(point.text);
    putBack(box, point);
  };

  useEffect(() => {
    const box = ref.current;
    if (!box) return;
    const hold = () => {
      restorePoint.current = markOf(box);
      held.current = true;
    };
    // A drop refused wherever it lands is cancelled whole, so a text dragged from another box
    // stays there; one that only some places take is checked once the engine has placed it.
    const onDrop = (event: DragEvent) => {
      const dropped = event.dataTransfer?.getData('text/plain');
      if (dropped && !composing.current && !textsAfterDrop(box.value, dropped).some((text) => latest.current.accepts(text))) {
        event.preventDefault();
        return;
      }
      hold();
    };
    const endWait = () => {
      if (awaitingCommit.current) release();
      awaitingCommit.current = false;
    };
    // A key an input method takes (key code 229) belongs to its composition.
    const onUserAction = (event: Event) => {
      if (composing.current || (event as KeyboardEvent).keyCode === 229) return;
      awaitingCommit.current = false;
      release();
    };
    const onCompositionStart = () => {
      endWait();
      if (!composing.current) hold();
      composing.current = true;
    };
    const onCompositionEnd = (event: CompositionEvent) => {
      composing.current = false;
      setComposed(null);
      const { text: shown, accepts: rule, onEntry: enter } = latest.current;
      if (box.value !== shown) {
        if (rule(box.value)) enter(box.value);
        else refuse(box);
      }
      // The commit is the composition's last edit; what follows takes its own point. One that
      // ended empty may have its commit still to come: the point waits for it.
      awaitingCommit.current = event.data === '' && held.current;
      if (!awaitingCommit.current) release();
    };
    const onBeforeInput = (event: InputEvent) => {
      if (event.inputType === 'deleteByComposition') {
        if (!composing.current) hold();
        composing.current = true;
        return;
      }
      const commit = awaitingCommit.current && (event.inputType === 'insertFromComposition' || event.inputType === 'insertText');
      if (!commit) endWait();
      awaitingCommit.current = false;
      if (composing.current || (event.isComposing && !commit)) return;
      if (!held.current) restorePoint.current = markOf(box);
      const next = textAfterEdit(markOf(box), event.inputType, insertedText(event));
      if (next !== undefined && !latest.current.accepts(next)) {
        event.preventDefault();
        refuse(box);
        release();
      }
    };
    const listeners: [string, EventListener][] = [
      ['keydown', onUserAction],
      ['mousedown', onUserAction],
      ['drop', onDrop as EventListener],
      ['compositionstart', onCompositionStart],
      ['compositionend', onCompositionEnd as EventListener],
      ['beforeinput', onBeforeInput as EventListener],
    ];
    for (const [type, listener] of listeners) box.addEventListener(type, listener);
    return () => {
      for (const [type, listener] of listeners) box.removeEventListener(type, listener);
    };
  }, []);

  const onChange = (event: ChangeEvent<HTMLInputElement>) => {
    const box = event.target;
    if (composing.current) {
      setComposed(box.value);
      return;
    }
    if (latest.current.accepts(box.value)) latest.current.onEntry(box.value);
    else refuse(box);
    // A drop that moves text inside the box inserts after it deletes: keep its point till then.
    if ((event.nativeEvent as InputEvent).inputType !== 'deleteByDrag') release();
  };

  return { ref, value: composed ?? text, onChange };
}
