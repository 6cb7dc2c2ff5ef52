// Asked once before a cheque whose words were typed by hand and do not follow its figures goes to
// paper: both are named, and going back is the first choice, so Enter alone never prints.
import { TriangleAlert } from 'lucide-react';
import type { WordsMismatch } from '../model/handWords';
import { DialogFrame } from '../ui/DialogFrame';

export const WORDS_CONFIRM_LABEL = 'Words Do Not Match the Amount';

export function WordsConfirm({ mismatch, onCancel, onConfirm }: { mismatch: WordsMismatch; onCancel: () => void; onConfirm: () => void }) {
  return (
    <DialogFrame layer="alert">
      <div role="alertdialog" aria-modal="true" aria-label={WORDS_CONFIRM_LABEL} className="w-full max-w-[520px] space-y-4 rounded-xl border border-amber-500/40 bg-[#26262e] p-6 text-white shadow-2xl">
        <div className="flex items-center gap-3">
          <div className="flex h-10 w-10 shrink-0 items-center justify-center rounded-lg bg-amber-500/15 text-amber-400">
            <TriangleAlert size={18} aria-hidden="true" />
          </div>
          <div>
            <h3 className="text-base font-bold">{WORDS_CONFIRM_LABEL}</h3>
            <p className="text-xs text-gray-300">The amount in words was typed by hand and does not follow the figures.</p>
          </div>
        </div>
        <dl className="space-y-2 rounded-lg border border-[#383844] bg-[#18181c] p-3 text-xs">
          <div>
            <dt className="text-gray-400">Words to be printed</dt>
            <dd data-testid="typed-words" className="text-sm font-bold">{mismatch.typed}</dd>
          </div>
          <div>
            <dt className="text-gray-400">Figures to be printed</dt>
            <dd data-testid="figures" className="font-mono text-sm font-bold">Rs. {mismatch.figures}</dd>
          </div>
          {mismatch.own !== '' && (
            <div>
              <dt className="text-gray-400">Words of the figures</dt>
              <dd data-testid="own-words" className="text-sm font-bold text-emerald-300">{mismatch.own}</dd>
            </div>
          )}
        </dl>
        <div className="flex justify-end gap-2.5">
          <button type="button" onClick={onCancel} className="rounded-md px-3 py-1.5 text-xs font-bold text-gray-300 hover:text-white">
            Go Back
          </button>
          <button type="button" onClick={onConfirm} className="rounded-md bg-amber-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-amber-500">
            Print Words as Typed
          </button>
        </div>
      </div>
    </DialogFrame>
  );
}
