// The full-window frame every dialog and alert of the workspace is drawn in: the workspace behind
// it darkened, and the dialog's own panel centred on top. Panels, sizes and colours stay with each
// dialog; only the frame lives here. A dialog's panel is opaque: the workspace beneath its inside
// is left out of the drawing (workspaceHole.ts).
import { useLayoutEffect, useRef, type ReactNode } from 'react';
import { holdFocus } from './modalFocus';
import { clipWorkspaceBeneath } from './workspaceHole';

/** dialog: the four workspace dialogs; nested: a dialog inside another's frame; alert: above all. */
export type DialogLayer = 'dialog' | 'nested' | 'alert';

const LAYER: Record<DialogLayer, string> = { dialog: 'z-50', nested: 'z-10', alert: 'z-[100]' };

/** How dark the workspace shows through: 70 or 80 % black. */
export type Shade = 70 | 80;

const SHADE: Record<Shade, string> = { 70: 'bg-black/70', 80: 'bg-black/80' };

// No blur behind the frame. Measured with 10,000 records: the desktop's web view (compositing on
// the CPU) does not draw a backdrop filter at all; Chromium compositing in software worked it out
// again at every frame the dialog drew, most of each keystroke's time; blurring the workspace
// itself instead cost the web view a full blur at every large redraw of a dialog (opening it, a
// filter change). Under a panel that covers most of the window, 70-80 % black shows the same.
export function DialogFrame({ layer = 'dialog', shade = 80, children }: { layer?: DialogLayer; shade?: Shade; children: ReactNode }) {
  const frame = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const panel = frame.current?.firstElementChild;
    return layer === 'dialog' && panel instanceof HTMLElement ? clipWorkspaceBeneath(panel) : undefined;
  }, [layer]);
  // The keyboard stays in the topmost frame while it is drawn (modalFocus.ts).
  useLayoutEffect(() => (frame.current ? holdFocus(frame.current, layer === 'alert' ? 2 : 1) : undefined), [layer]);
  return (
    <div ref={frame} data-dialog-frame={layer} className={`fixed inset-0 flex items-center justify-center p-4 ${LAYER[layer]} ${SHADE[shade]}`}>
      {children}
    </div>
  );
}
