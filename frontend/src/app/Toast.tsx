import { CircleCheck, TriangleAlert, X } from 'lucide-react';

/**
 * The bottom-right corner: the passing message of the last operation (3.2 s), and above it a
 * notice that stored data could not be read, which stays until the user dismisses it, so that a
 * later message cannot carry it away unread.
 */
export function Toasts({ message, notice, onDismissNotice }: { message: string | null; notice: string | null; onDismissNotice: () => void }) {
  if (!message && !notice) return null;
  return (
    // Presses pass through: for its 3.2 s a message lies over the dialogs' bottom-right buttons ("Print Cheque Now").
    <div data-toasts="" className="pointer-events-none fixed bottom-5 right-5 z-50 flex max-w-[min(36rem,calc(100vw-2.5rem))] flex-col items-end gap-2">
      {notice && (
        <div
          role="alert"
          data-tone="warning"
          className="flex items-start gap-2 rounded-lg border border-amber-500/70 bg-[#2e2412] px-4 py-2.5 text-xs font-bold text-amber-100 shadow-2xl"
        >
          <TriangleAlert size={16} className="shrink-0 text-amber-400" aria-hidden="true" />
          <span>{notice}</span>
          <button
            type="button"
            aria-label="Dismiss"
            title="Dismiss"
            onClick={onDismissNotice}
            className="pointer-events-auto -my-1 -mr-2 shrink-0 rounded p-1 text-amber-300 hover:bg-amber-500/20 hover:text-white"
          >
            <X size={14} />
          </button>
        </div>
      )}
      {message && (
        <div
          role="status"
          aria-live="polite"
          className="flex items-center gap-2 rounded-lg border border-blue-500/40 bg-[#26262e] px-4 py-2.5 text-xs font-bold text-white shadow-2xl"
        >
          <CircleCheck size={16} className="shrink-0 text-emerald-400" />
          {message}
        </div>
      )}
    </div>
  );
}
