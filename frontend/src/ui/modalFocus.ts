// While a dialog or an alert covers the window, the keyboard reaches only the topmost one: whatever
// lies beside it (the workspace, a dialog beneath an alert or beneath its own nested dialog) is
// made inert, its first control takes the focus, Tab and Shift+Tab go round inside it, and when it
// closes the focus goes back to where it was when it opened. Closed dialogs draw nothing, so they
// never hold the focus.

/** How high a frame lies: an alert above every dialog; a nested dialog inside its dialog. */
export type FrameRank = 1 | 2;

interface Held {
  frame: HTMLElement;
  rank: FrameRank;
  returnTo: Element | null;
}

const held: Held[] = [];
/** The elements this module made inert, so that it takes off only its own. */
const madeInert = new Set<Element>();

const FOCUSABLE = 'a[href], button, input, select, textarea, summary, iframe, [tabindex], [contenteditable]:not([contenteditable=false])';

function top(): Held | undefined {
  let found: Held | undefined;
  for (const h of held) if (!found || h.rank >= found.rank) found = h;
  return found;
}

/** The elements Tab stops at inside `root`, in document order. */
function tabStops(root: Element): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (e) =>
      e.tabIndex >= 0 &&
      !(e as HTMLButtonElement).disabled &&
      !e.closest('[inert]') &&
      e.getClientRects().length > 0 &&
      getComputedStyle(e).visibility !== 'hidden',
  );
}

// Everything beside the path from the top frame up to the body is out of reach. A live region and
// the corner of toasts stay: an inert one would not be announced, Tab goes round inside the frame
// all the same, and a notice there can still be dismissed with the mouse.
function applyInert() {
  for (const e of madeInert) e.removeAttribute('inert');
  madeInert.clear();
  const frame = top()?.frame;
  for (let at: Element | null = frame ?? null; at && at !== document.body; at = at.parentElement) {
    for (const sibling of at.parentElement?.children ?? []) {
      if (sibling === at || sibling.hasAttribute('inert') || sibling.hasAttribute('aria-live') || sibling.hasAttribute('data-toasts')) continue;
      sibling.setAttribute('inert', '');
      madeInert.add(sibling);
    }
  }
}

function canTakeFocus(e: Element | null): e is HTMLElement {
  return e instanceof HTMLElement && e.isConnected && !e.closest('[inert]') && e !== document.body;
}

/** Where a frame puts the focus: its first Tab stop, or its panel when it has none. */
function firstFocus(frame: HTMLElement): HTMLElement {
  const first = tabStops(frame)[0];
  if (first) return first;
  const panel = frame.firstElementChild;
  if (!(panel instanceof HTMLElement)) return frame;
  if (!panel.hasAttribute('tabindex')) panel.tabIndex = -1;
  return panel;
}

// A press on a spot that takes no focus (the register's list) leaves the focus on the body; the
// next Tab starts from that spot, as the engines do.
let pressedAt: Element | null = null;
function onPointerDown(event: PointerEvent) {
  pressedAt = event.target instanceof Element ? event.target : null;
}

// Native Tab order already stays inside (the rest is inert); past either end it would leave the
// page, so there the focus goes round to the other end.
function onKeyDown(event: KeyboardEvent) {
  const h = top();
  if (!h || event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
  const stops = tabStops(h.frame);
  const active = document.activeElement;
  const from = active && active !== document.body ? active : pressedAt;
  const inside = !!from && h.frame.contains(from);
  const follows = (s: Element) => inside && (from.compareDocumentPosition(s) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
  const precedes = (s: Element) => inside && (from.compareDocumentPosition(s) & Node.DOCUMENT_POSITION_PRECEDING) !== 0;
  const target =
    stops.length === 0 ? firstFocus(h.frame)
    : event.shiftKey ? (stops.some(precedes) ? null : stops[stops.length - 1])
    : stops.some(follows) ? null : stops[0];
  if (!target) return;
  event.preventDefault();
  target.focus({ preventScroll: true });
}

/**
 * Holds the keyboard in `frame` (a full-window overlay whose first child is its panel) until the
 * answered function is called, which gives the focus back.
 */
export function holdFocus(frame: HTMLElement, rank: FrameRank): () => void {
  const entry: Held = { frame, rank, returnTo: document.activeElement };
  if (held.length === 0) {
    document.addEventListener('keydown', onKeyDown, true);
    document.addEventListener('pointerdown', onPointerDown, true);
  }
  held.push(entry);
  applyInert();
  if (top() === entry && !frame.contains(document.activeElement)) firstFocus(frame).focus({ preventScroll: true });
  return () => {
    held.splice(held.indexOf(entry), 1);
    if (held.length === 0) {
      document.removeEventListener('keydown', onKeyDown, true);
      document.removeEventListener('pointerdown', onPointerDown, true);
      pressedAt = null;
    }
    applyInert();
    const active = document.activeElement;
    // Only a focus this frame held, or one lost with a removed element, is given back.
    if (active && active !== document.body && !frame.contains(active)) return;
    const next = top();
    if (canTakeFocus(entry.returnTo) && (!next || next.frame.contains(entry.returnTo))) entry.returnTo.focus({ preventScroll: true });
    else if (next) firstFocus(next.frame).focus({ preventScroll: true });
  };
}
