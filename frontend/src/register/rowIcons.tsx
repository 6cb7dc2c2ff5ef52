// The four icons of a register row, each drawn as one SVG path. They trace the same strokes as
// lucide's Calendar, Pencil, Printer and Trash2 (a rounded rect written as its path), but as one
// element apiece instead of up to five and without the icon component's work per drawing: a
// filter change draws a screenful of rows anew, and in the desktop's web view their icons were
// the largest part of laying out and painting them.
import { memo } from 'react';

export const ROW_ICON_PATHS = {
  calendar: 'M8 2v3M16 2v3M5 3h14a2 2 0 0 1 2 2v14a2 2 0 0 1-2 2h-14a2 2 0 0 1-2-2v-14a2 2 0 0 1 2-2zM3 9h18',
  pencil:
    'M21.174 6.812a1 1 0 0 0-3.986-3.987L3.842 16.174a2 2 0 0 0-.5.83l-1.321 4.352a.5.5 0 0 0 .623.622l4.353-1.32a2 2 0 0 0 .83-.497zM15 5l4 4',
  printer:
    'M6 18H4a2 2 0 0 1-2-2v-5a2 2 0 0 1 2-2h16a2 2 0 0 1 2 2v5a2 2 0 0 1-2 2h-2M6 9V3a1 1 0 0 1 1-1h10a1 1 0 0 1 1 1v6M7 14h10a1 1 0 0 1 1 1v6a1 1 0 0 1-1 1h-10a1 1 0 0 1-1-1v-6a1 1 0 0 1 1-1z',
  trash: 'M10 11v6M14 11v6M19 6v14a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V6M3 6h18M8 6V4a2 2 0 0 1 2-2h4a2 2 0 0 1 2 2v2',
} as const;

export type RowIconName = keyof typeof ROW_ICON_PATHS;

/** A 24-unit stroke icon in the text colour, sized by `className`, hidden from assistive technology. */
export const RowIcon = memo(function RowIcon({ name, className }: { name: RowIconName; className: string }) {
  return (
    <svg
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      className={className}
      aria-hidden
    >
      <path d={ROW_ICON_PATHS[name]} />
    </svg>
  );
});
