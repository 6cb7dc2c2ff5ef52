import { memo } from 'react';
import { CalendarDays, Pencil, Printer, Trash2 } from 'lucide-react';
import type { ChequeRecord, RecordStatus } from '../model';
import { CALENDAR_STATUS_CHOICES, chequeWord } from '../model/labels';
import { formatRupees } from '../texts';
import { amountOf, textOf } from '../register/recordFields';
import { calendarStatusBadge, chequeCountText, type CalendarBadgeKind } from './calendarLogic';

const BADGE_STYLE: Record<CalendarBadgeKind, string> = {
  printed: 'text-blue-300 bg-blue-500/15 border-blue-500/40',
  cleared: 'text-emerald-300 bg-emerald-500/15 border-emerald-500/40',
  cancelled: 'text-gray-400 bg-gray-500/15 border-gray-500/40',
  due: 'text-amber-300 bg-amber-500/15 border-amber-500/40',
  postdated: 'text-indigo-300 bg-indigo-500/15 border-indigo-500/40',
};

interface DayPanelProps {
  selectedDate: string;
  longDate: string;
  records: readonly ChequeRecord[];
  total: number;
  totalRegistered: number;
  today: string;
  onClose: () => void;
  onSelectRecord: (record: ChequeRecord) => void;
  onDeleteRecord: (id: string) => void;
  onUpdateRecordStatus: (id: string, status: RecordStatus) => void;
  onDirectPrint?: (record: ChequeRecord) => void;
  onCreateForDate?: (date: string) => void;
}

// Its props stay the same while only the search or the status filter changes the month grid.
export const DayPanel = memo(function DayPanel(props: DayPanelProps) {
  const { selectedDate, records, today, onCreateForDate, onDirectPrint } = props;
  const create = onCreateForDate && (() => onCreateForDate(selectedDate));
  return (
    <aside className="isolate flex flex-col gap-4 bg-[#16161c] p-4 lg:w-1/3">
      <div className="flex items-start justify-between gap-2">
        <div>
          <div className="text-[10px] font-bold uppercase tracking-widest text-gray-500">Selected Date</div>
          <h3 data-testid="long-date" className="font-bold">
            {props.longDate}
          </h3>
        </div>
        {create && (
          <button
            type="button"
            title="Write a new cheque for this date"
            onClick={create}
            className="shrink-0 rounded-md bg-blue-600 px-2.5 py-1 text-xs font-bold text-white hover:bg-blue-500"
          >
            + New Cheque
          </button>
        )}
      </div>

      <div className="rounded-lg border border-[#343444] bg-[#1c1c24] p-3">
        <div className="text-[10px] font-bold uppercase tracking-widest text-gray-500">Total for Date</div>
        <div className="flex items-center justify-between">
          <span data-testid="day-total" className="font-mono text-lg font-bold text-emerald-400">
            {formatRupees(props.total)}
          </span>
          <span className="rounded-full bg-[#2a2a36] px-2 py-0.5 text-xs text-gray-300">{chequeCountText(records.length)}</span>
        </div>
      </div>

      {records.length === 0 ? (
        <div className="flex flex-col items-center gap-2 py-6 text-center text-xs text-gray-400">
          <CalendarDays className="h-8 w-8 text-gray-600" aria-hidden />
          <p>No cheques registered for this date.</p>
          {create && (
            <button type="button" onClick={create} className="text-blue-400 underline hover:text-blue-300">
              Click to create cheque for {selectedDate}
            </button>
          )}
        </div>
      ) : (
        <ul className="flex max-h-[380px] flex-col gap-2 overflow-y-auto">
          {records.map((record) => {
            const badge = calendarStatusBadge(record, today);
            const chequeNumber = textOf(record.chequeNumber);
            return (
              <li key={record.id} data-testid="day-record" className="rounded-lg border border-[#343444] bg-[#1c1c24] p-3">
                <div className="flex items-start justify-between gap-2">
                  <div className="min-w-0">
                    <div className="truncate font-bold">{textOf(record.payee)}</div>
                    <div className="text-xs text-gray-400">
                      {textOf(record.bankName)}
                      {chequeNumber !== '' && ` • #${chequeNumber}`}
                    </div>
                  </div>
                  <span className={`shrink-0 rounded-full border px-2 py-0.5 font-mono text-[10px] font-bold ${BADGE_STYLE[badge.kind]}`}>
                    {badge.label}
                  </span>
                </div>
                <div className="mt-2 flex items-center justify-between text-xs">
                  <span className="text-gray-500">Amount</span>
                  <span className="font-mono font-bold text-emerald-400">{formatRupees(amountOf(record.amount))}</span>
                </div>
                <div className="mt-2 flex items-center gap-2">
                  <select
                    aria-label="Status"
                    value={record.status}
                    onChange={(e) => {
                      const status = e.target.value as RecordStatus;
                      if (status !== record.status) props.onUpdateRecordStatus(record.id, status);
                    }}
                    className="flex-1 rounded-md border border-[#444452] bg-[#18181c] px-2 py-1 text-xs text-white"
                  >
                    {CALENDAR_STATUS_CHOICES.map((o) => (
                      <option key={o.value} value={o.value}>
                        {o.label}
                      </option>
                    ))}
                  </select>
                  <button
                    type="button"
                    title="Load into Form"
                    aria-label="Load into Form"
                    onClick={() => props.onSelectRecord(record)}
                    className="rounded-md bg-blue-500/15 p-1.5 text-blue-300 hover:bg-blue-500/25"
                  >
                    <Pencil className="h-3.5 w-3.5" aria-hidden />
                  </button>
                  {onDirectPrint && (
                    <button
                      type="button"
                      title="Print Cheque"
                      aria-label="Print Cheque"
                      onClick={() => onDirectPrint(record)}
                      className="rounded-md bg-[#2a2a33] p-1.5 text-gray-200 hover:bg-[#34343f]"
                    >
                      <Printer className="h-3.5 w-3.5" aria-hidden />
                    </button>
                  )}
                  <button
                    type="button"
                    title="Delete Cheque Record"
                    aria-label="Delete Cheque Record"
                    onClick={() => props.onDeleteRecord(record.id)}
                    className="rounded-md bg-rose-500/15 p-1.5 text-rose-300 hover:bg-rose-500/25"
                  >
                    <Trash2 className="h-3.5 w-3.5" aria-hidden />
                  </button>
                </div>
              </li>
            );
          })}
        </ul>
      )}

      <div className="mt-auto flex items-center justify-between border-t border-[#343444] pt-3 text-xs text-gray-400">
        <span>{props.totalRegistered} registered {chequeWord(props.totalRegistered)} across all months</span>
        <button
          type="button"
          onClick={props.onClose}
          className="rounded-md border border-[#444452] bg-[#18181c] px-3 py-1 font-bold text-white hover:bg-[#2a2a33]"
        >
          Close
        </button>
      </div>
    </aside>
  );
});
