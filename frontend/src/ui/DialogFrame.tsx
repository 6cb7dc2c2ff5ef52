// The full-window frame every dialog and alert of the workspace is drawn in: the workspace behind
// it darkened and blurred, and the dialog's own panel centred on top. Panels, sizes and colours
// stay with each dialog; only the frame lives here.
import type { ReactNode } from 'react';

/** dialog: the four workspace dialogs; nested: a dialog inside another's frame; alert: above all. */
export type DialogLayer = 'dialog' | 'nested' | 'alert';

const LAYER: Record<DialogLayer, string> = {
  dialog: 'z-50',
  nested: 'z-10',
  alert: 'z-[100]',
};

/** How dark the workspace shows through (70 or 80 % black) and how far (px) it is blurred. */
export type Shade = 70 | 80;
export type Blur = 4 | 8;

const SHADE: Record<Shade, string> = { 70: 'bg-black/70', 80: 'bg-black/80' };
// Measured in the desktop's web view (compositing on the CPU): the blur costs nothing per
// keystroke there, the page's own script and layout do; so the frame keeps the look as it is.
const BLUR: Record<Blur, string> = { 4: 'backdrop-blur-[4px]', 8: 'backdrop-blur-[8px]' };

export function DialogFrame({
  layer = 'dialog',
  shade = 80,
  blur = 8,
  children,
}: {
  layer?: DialogLayer;
  shade?: Shade;
  blur?: Blur;
  children: ReactNode;
}) {
  return (
    <div data-dialog-frame className={`fixed inset-0 ${LAYER[layer]} flex items-center justify-center p-4 ${SHADE[shade]} ${BLUR[blur]}`}>
      {children}
    </div>
  );
}
