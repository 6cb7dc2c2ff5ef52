import { TriangleAlert } from 'lucide-react';

export const dueBannerText = (n: number) =>
  `Cheque Date Alert: You have ${n} post-dated cheque${n > 1 ? 's' : ''} due today or overdue!`;

export function DueBanner({ dueCount, onOpenRegister }: { dueCount: number; onOpenRegister: () => void }) {
  if (dueCount <= 0) return null;
  return (
    <div role="status" className="flex shrink-0 items-center justify-between gap-3 border-b border-amber-500 bg-amber-950/70 px-5 py-2 text-xs font-bold text-amber-300">
      <span className="flex items-center gap-2">
        <TriangleAlert size={16} className="animate-pulse text-amber-400" />
        {dueBannerText(dueCount)}
      </span>
      <button type="button" onClick={onOpenRegister} className="rounded-md bg-amber-400 px-3 py-1 font-bold text-[#111114] hover:bg-amber-300">
        Open Register ({dueCount} Due)
      </button>
    </div>
  );
}
