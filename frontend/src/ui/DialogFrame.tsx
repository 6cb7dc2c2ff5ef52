// The full-window frame every dialog and alert of the workspace is drawn in: the workspace behind
// it darkened and blurred, and the dialog's own panel centred on top. Panels, sizes and colours
// stay with each dialog; only the frame lives here.
import type { ReactNode } from 'react';

/** dialog: the four workspace dialogs; nested: a dialog inside another's frame; alert: above all. */
export type DialogLayer = 'dialog' | 'nested' | 'alert';

// A workspace dialog's frame only darkens: index.css blurs the workspace itself (8 px) while such a
// frame is open. A backdrop filter is worked out again at every frame the dialog draws; in a
// browser compositing in software that was most of each keystroke's time, while the workspace,
// which does not change under an open dialog, is blurred once and kept. The nested dialog and the
// alerts cover other dialogs too, take no typing to speak of, and keep their 4 px backdrop.
const LAYER: Record<DialogLayer, string> = {
  dialog: 'z-50',
  nested: 'z-10 backdrop-blur-[4px]',
  alert: 'z-[100] backdrop-blur-[4px]',
};

/** How dark the workspace shows through: 70 or 80 % black. */
export type Shade = 70 | 80;

const SHADE: Record<Shade, string> = { 70: 'bg-black/70', 80: 'bg-black/80' };

export function DialogFrame({ layer = 'dialog', shade = 80, children }: { layer?: DialogLayer; shade?: Shade; children: ReactNode }) {
  return (
    <div data-dialog-frame={layer} className={`fixed inset-0 flex items-center justify-center p-4 ${LAYER[layer]} ${SHADE[shade]}`}>
      {children}
    </div>
  );
}
