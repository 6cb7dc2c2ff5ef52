import { CircleCheck } from 'lucide-react';

// Presses pass through: for its 3.2 s it lies over the dialogs' bottom-right buttons ("Print Cheque Now").
export function Toast({ message }: { message: string | null }) {
  if (!message) return null;
  return (
    <div
      role="status"
      aria-live="polite"
      className="pointer-events-none fixed bottom-5 right-5 z-50 flex items-center gap-2 rounded-lg border border-blue-500/40 bg-[#26262e] px-4 py-2.5 text-xs font-bold text-white shadow-2xl"
    >
      <CircleCheck size={16} className="shrink-0 text-emerald-400" />
      {message}
    </div>
  );
}
