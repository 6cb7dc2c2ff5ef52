// Beneath an open dialog's panel the workspace cannot show: the panel is opaque. The desktop's web
// view (one surface, no layers) paints it all the same under every large change inside the panel
// (about 5 of a calendar filter change's 39 ms). While a dialog is open the workspace is clipped
// to leave out the inside of its panel (inside the rounded corners), so such a redraw skips it;
// what shows around the panel stays as it was.

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/**
 * The clip-path for `part` that leaves out the region every panel covers, each panel first drawn
 * in by its corner radius; 'none' when the panels leave no such region over the part. All boxes
 * are in the viewport's pixels.
 */
export function holeClipPath(part: Box, panels: ReadonlyArray<{ box: Box; radius: number }>): string {
  if (panels.length === 0) return 'none';
  const hole = panels
    .map(({ box, radius }) => ({ left: box.left + radius, top: box.top + radius, right: box.right - radius, bottom: box.bottom - radius }))
    .reduce((a, b) => ({
      left: Math.max(a.left, b.left),
      top: Math.max(a.top, b.top),
      right: Math.min(a.right, b.right),
      bottom: Math.min(a.bottom, b.bottom),
    }));
  // Whole pixels inwards, in the part's own coordinates.
  const left = Math.ceil(Math.max(hole.left, part.left) - part.left);
  const top = Math.ceil(Math.max(hole.top, part.top) - part.top);
  const right = Math.floor(Math.min(hole.right, part.right) - part.left);
  const bottom = Math.floor(Math.min(hole.bottom, part.bottom) - part.top);
  if (right <= left || bottom <= top) return 'none';
  const at = (x: number, y: number) => `${x}px ${y}px`;
  return (
    `polygon(evenodd, 0 0, 100% 0, 100% 100%, 0 100%, 0 0, ` +
    `${at(left, top)}, ${at(right, top)}, ${at(right, bottom)}, ${at(left, bottom)}, ${at(left, top)})`
  );
}

/** What is clipped: the workspace's own part (App), without the dialogs and the toast. */
const WORKSPACE = '[data-workspace]';

const panels = new Set<HTMLElement>();

function cornerRadius(panel: HTMLElement): number {
  const style = getComputedStyle(panel);
  return Math.max(
    ...[style.borderTopLeftRadius, style.borderTopRightRadius, style.borderBottomRightRadius, style.borderBottomLeftRadius].map(
      (r) => parseFloat(r) || 0,
    ),
  );
}

function clipWorkspace() {
  const covering = [...panels].map((p) => ({ box: p.getBoundingClientRect(), radius: cornerRadius(p) }));
  for (const part of document.querySelectorAll<HTMLElement>(WORKSPACE)) {
    const clip = holeClipPath(part.getBoundingClientRect(), covering);
    part.style.clipPath = clip === 'none' ? '' : clip;
  }
}

/**
 * Clips the workspace beneath `panel` (opaque, fixed in the middle of the window) until the
 * answered function is called; the hole follows the panel's size and the window's.
 */
export function clipWorkspaceBeneath(panel: HTMLElement): () => void {
  panels.add(panel);
  // Each panel its own listener: the window keeps one copy of the same function.
  const follow = () => clipWorkspace();
  const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(follow);
  observer?.observe(panel);
  for (const part of document.querySelectorAll(WORKSPACE)) observer?.observe(part);
  window.addEventListener('resize', follow);
  clipWorkspace();
  return () => {
    observer?.disconnect();
    window.removeEventListener('resize', follow);
    panels.delete(panel);
    clipWorkspace();
  };
}
