import { TriangleAlert } from 'lucide-react';
import type { WordsMismatch } from '../model/handWords';

export const WORDS_MISMATCH_ID = 'words-mismatch';

/** Beside words typed by hand that no longer follow the amount: says so, with the amount's own words one press away. */
export function WordsMismatchNote({ mismatch, onUseOwn }: { mismatch: WordsMismatch; onUseOwn: () => void }) {
  return (
    <div id={WORDS_MISMATCH_ID} className="flex flex-col gap-1.5 rounded-lg border border-amber-500/50 bg-amber-500/10 px-3 py-2 text-xs font-bold text-amber-200">
      <p className="flex items-start gap-1.5">
        <TriangleAlert size={14} className="mt-px shrink-0 text-amber-400" aria-hidden="true" />
        <span>These words were typed by hand and do not follow the amount (Rs. {mismatch.figures}).</span>
      </p>
      {mismatch.own !== '' && (
        <button type="button" onClick={onUseOwn} className="self-start rounded text-left text-blue-300 underline-offset-2 hover:text-blue-200 hover:underline">
          Use the amount's words: {mismatch.own}
        </button>
      )}
    </div>
  );
}
