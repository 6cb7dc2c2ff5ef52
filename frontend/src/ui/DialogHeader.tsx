// The header strip of the register and the calendar: an icon tile, the title with its count badge,
// a line under it, the dialog's own buttons and the close button. Colours stay with each dialog.
import type { ReactNode } from 'react';
import { X } from 'lucide-react';

interface DialogHeaderProps {
  title: string;
  subtitle: string;
  /** The count badge's text, e.g. "12 Total". */
  count: string;
  icon: ReactNode;
  /** The header strip's background. */
  className: string;
  iconClassName: string;
  countClassName: string;
  onClose: () => void;
  /** The dialog's own buttons, drawn before the close button. */
  children?: ReactNode;
}

export function DialogHeader({ title, subtitle, count, icon, className, iconClassName, countClassName, onClose, children }: DialogHeaderProps) {
  return (
    <header className={`flex items-center justify-between gap-4 px-5 py-4 ${className}`}>
      <div className="flex items-center gap-3">
        <div className={`rounded-lg p-2 ${iconClassName}`}>{icon}</div>
        <div>
          <div className="flex items-center gap-2">
            <h2 className="text-lg font-bold">{title}</h2>
            <span className={`rounded-full px-2 py-0.5 text-xs text-gray-300 ${countClassName}`}>{count}</span>
          </div>
          <p className="text-xs text-gray-400">{subtitle}</p>
        </div>
      </div>
      <div className="flex items-center gap-2">
        {children}
        <button type="button" aria-label="Close" onClick={onClose} className="rounded-lg p-1.5 text-gray-400 hover:bg-[#2a2a33]">
          <X className="h-5 w-5" aria-hidden />
        </button>
      </div>
    </header>
  );
}

/** One of the header's labelled buttons (switching dialogs, exporting). */
export function HeaderButton({ title, onClick, disabled, download, children }: {
  title: string;
  onClick: () => void;
  disabled?: boolean;
  /** The name of the file the button downloads, readable on the button (`data-download`). */
  download?: string;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={title}
      disabled={disabled}
      data-download={download}
      onClick={onClick}
      className="flex items-center gap-1.5 rounded-lg border border-[#444452] bg-[#18181c] px-3 py-1.5 text-xs font-bold hover:bg-[#2a2a33] disabled:opacity-50"
    >
      {children}
    </button>
  );
}
