import { BookOpen, Calendar, Printer, SlidersVertical } from 'lucide-react';
import type { ChequeTemplate } from '../model';

export interface AppHeaderProps {
  templates: readonly ChequeTemplate[];
  activeTemplate: ChequeTemplate;
  onSelectTemplate: (id: string) => void;
  onOpenSettings: () => void;
  onPrintClick: () => void;
  canPrint: boolean;
  /** Why the cheque cannot be printed, shown on the print button. */
  printRefusal?: string;
  onOpenRecords: () => void;
  onOpenCalendar: () => void;
  dueCount: number;
  totalSavedCount: number;
}

const toolButton =
  'flex shrink-0 items-center gap-1.5 whitespace-nowrap rounded-md border border-[#444452] bg-[#18181c] px-3 py-1.5 text-xs font-bold text-white hover:bg-[#2a2a33]';

export const sizeBadgeText = (t: ChequeTemplate) => `${t.width} × ${t.height} mm`;

export function PrintButton({
  canPrint,
  refusal,
  onClick,
  className = '',
}: {
  canPrint: boolean;
  refusal?: string;
  onClick: () => void;
  className?: string;
}) {
  return (
    <button
      type="button"
      disabled={!canPrint}
      title={refusal}
      onClick={onClick}
      className={`flex shrink-0 items-center gap-1.5 whitespace-nowrap rounded-md px-3.5 py-1.5 text-xs font-bold ${
        canPrint
          ? 'bg-blue-600 text-white hover:bg-blue-500 active:bg-blue-700'
          : 'cursor-not-allowed bg-[#383844] text-gray-400'
      } ${className}`}
    >
      <Printer size={14} />
      Print Cheque
    </button>
  );
}

function RegisterBadge({ dueCount, totalSavedCount }: { dueCount: number; totalSavedCount: number }) {
  if (dueCount > 0) {
    return (
      <span className="animate-pulse rounded-full bg-amber-400 px-1.5 py-0.5 text-[10px] font-black text-[#111114]">
        {dueCount} Due
      </span>
    );
  }
  if (totalSavedCount > 0) {
    return (
      <span className="rounded border border-[#444454] bg-[#2f2f3a] px-1.5 py-0.5 font-mono text-[10px] text-gray-400">
        {totalSavedCount}
      </span>
    );
  }
  return null;
}

export function AppHeader(props: AppHeaderProps) {
  const { activeTemplate } = props;
  return (
    <header className="flex shrink-0 items-center justify-between gap-4 border-b border-[#383844] bg-[#26262e] px-5 py-3">
      <div className="flex shrink-0 items-center gap-3">
        <img src="/icon.png" alt="Vantrel" className="h-8 w-8 rounded-lg object-contain shadow-md shadow-blue-500/30" />
        <span className="text-sm font-black tracking-tight text-white">Vantrel</span>
        <span className="whitespace-nowrap rounded border border-blue-500/50 bg-blue-500/15 px-2 py-0.5 font-mono text-[11px] font-bold text-white">
          {sizeBadgeText(activeTemplate)}
        </span>
      </div>
      <div className="flex min-w-0 items-center justify-end gap-2.5">
        <button type="button" className={toolButton} title="Open Cheque Register & View Saved Cheques" onClick={props.onOpenRecords}>
          <BookOpen size={14} className="text-blue-400" />
          Cheques Register
          <RegisterBadge dueCount={props.dueCount} totalSavedCount={props.totalSavedCount} />
        </button>
        <button type="button" className={toolButton} title="Open Cheque Calendar View" onClick={props.onOpenCalendar}>
          <Calendar size={14} className="text-blue-400" />
          Calendar
        </button>
        <label className="flex min-w-0 items-center gap-2 whitespace-nowrap rounded-md border border-[#444452] bg-[#18181c] py-1 pl-3 pr-1 text-xs font-bold uppercase tracking-widest text-white hover:bg-[#2a2a33]">
          Template:
          <select
            className="min-w-0 max-w-[220px] cursor-pointer truncate rounded bg-transparent py-0.5 text-xs font-bold normal-case tracking-normal text-white"
            value={activeTemplate.id}
            onChange={(e) => props.onSelectTemplate(e.target.value)}
          >
            {props.templates.map((t) => (
              <option key={t.id} value={t.id}>
                {t.name}
              </option>
            ))}
          </select>
        </label>
        <button
          type="button"
          className={toolButton + ' px-2'}
          title="Cheque Book Templates & Custom Sizes"
          aria-label="Cheque Book Templates & Custom Sizes"
          onClick={props.onOpenSettings}
        >
          <SlidersVertical size={16} className="text-blue-400" />
        </button>
        <PrintButton canPrint={props.canPrint} refusal={props.printRefusal} onClick={props.onPrintClick} />
      </div>
    </header>
  );
}
