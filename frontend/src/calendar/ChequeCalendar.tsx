// The month calendar dialog. Props (all from App):
//   isOpen                 draw the dialog; its view state survives while hidden
//   onClose()              close it
//   records                the whole register in stored order (newest first)
//   onSelectRecord(record) "Load into Form" (the calendar stays open)
//   onDeleteRecord(id)     "Delete Cheque Record", at once
//   onUpdateRecordStatus(id, status)  a record's status select
//   onDirectPrint?(record) "Print Cheque"; App closes the calendar; no button without it
//   onCreateForDate?(date) "+ New Cheque" and the create link; App closes the calendar
//   onOpenRegister?()      "List View"; no button without it
import { memo, useCallback, useMemo, useState, type CSSProperties, type Dispatch, type ReactNode, type SetStateAction } from 'react';
import { ArrowRight, CalendarDays, ChevronLeft, ChevronRight, Clock, Search, TriangleAlert } from 'lucide-react';
import type { ChequeRecord, RecordStatus } from '../model';
import { todayDate } from '../model';
import { chequeWord } from '../model/labels';
import { formatRupees } from '../texts';
import { DialogFrame } from '../ui/DialogFrame';
import { DialogHeader, HeaderButton } from '../ui/DialogHeader';
import { DayPanel } from './DayPanel';
import './calendar.css';
import {
  cellBadges,
  cellTotalText,
  gridDays,
  longDate,
  monthGrid,
  monthSummary,
  MONTH_NAMES,
  narrowDays,
  parseDateText,
  recordsByDate,
  stepMonth,
  sumAmounts,
  WEEKDAY_LABELS,
  type CalendarDay,
  type CalendarFilter,
  type CellBadgeKind,
  type MonthSummary,
  type YearMonth,
} from './calendarLogic';

export interface ChequeCalendarProps {
  isOpen: boolean;
  onClose: () => void;
  records: readonly ChequeRecord[];
  onSelectRecord: (record: ChequeRecord) => void;
  onDeleteRecord: (id: string) => void;
  onUpdateRecordStatus: (id: string, status: RecordStatus) => void;
  onDirectPrint?: (record: ChequeRecord) => void;
  onCreateForDate?: (date: string) => void;
  onOpenRegister?: () => void;
}

const FILTERS: ReadonlyArray<{ value: CalendarFilter; label: string; active: string }> = [
  { value: 'all', label: 'All', active: 'bg-blue-600 text-white' },
  { value: 'saved', label: 'Due/Saved', active: 'bg-amber-500 text-black' },
  { value: 'printed', label: 'Printed', active: 'bg-blue-600 text-white' },
  { value: 'cleared', label: 'Cleared', active: 'bg-emerald-600 text-white' },
];

const CELL_BADGE: Record<CellBadgeKind, string> = {
  due: 'calendar-badge-due bg-amber-500/15 text-amber-300',
  printed: 'calendar-badge-printed bg-blue-500/15 text-blue-300',
  postdated: 'calendar-badge-postdated bg-indigo-500/15 text-indigo-300',
};

// A cell's content does not size it (see DayCell), so the rows are given the height of the tallest
// content a cell of the month can hold: the day row, two badges and the total line, at their fixed
// line heights, make 77 px; with at most one badge, content stays within the cell's 72 px. Read from
// the whole month, not from what the filter and the search leave (they only take badges away): the
// grid keeps its size while the user narrows it, and a change lays out the changed cells alone.
const ROWS = 'auto-rows-fr';
const TALL_ROWS = 'auto-rows-[minmax(77px,1fr)]';

const NO_RECORDS: readonly ChequeRecord[] = [];

// Elements that never change, made once: React passes over them when the dialog draws again.
const WEEKDAY_ROW = (
  <div className="grid grid-cols-7 gap-1 pb-1 text-center text-xs font-bold text-gray-500">
    {WEEKDAY_LABELS.map((d) => (
      <div key={d}>{d}</div>
    ))}
  </div>
);
const SEARCH_ICON = <Search className="pointer-events-none absolute left-2 top-1/2 h-4 w-4 -translate-y-1/2 text-gray-500" aria-hidden />;

function monthOf(dateText: string): YearMonth {
  const parts = parseDateText(dateText);
  return parts ? { year: parts.year, month: parts.month } : { year: 1970, month: 0 };
}

function cellFrame(cell: CalendarDay): string {
  if (cell.isSelected) return 'border-blue-500 bg-[#1e2538] ring-2 ring-blue-500';
  if (cell.isToday) return 'border-blue-500/50 bg-[#171c2a]';
  if (cell.isCurrentMonth) return 'border-[#2d2d3c] bg-[#14141a]';
  return 'border-[#22222c] bg-[#111116]';
}

// Memoised on its props: App draws it at every change of the workspace (each keystroke in the
// editor), and while neither the records nor its own state change it has nothing to draw anew.
export const ChequeCalendar = memo(function ChequeCalendar(props: ChequeCalendarProps) {
  const { isOpen, onClose, records, onOpenRegister } = props;
  // Read once when the workspace is first drawn; passing midnight does not move it.
  const [calendarToday] = useState(todayDate);
  const [shown, setShown] = useState<YearMonth>(() => monthOf(calendarToday));
  const [selectedDate, setSelectedDate] = useState(calendarToday);
  const [statusFilter, setStatusFilter] = useState<CalendarFilter>('all');
  const [searchText, setSearchText] = useState('');

  // Grouped once per records list; a keystroke or a filter change narrows only the grid's days.
  const allByDate = useMemo(() => recordsByDate(records), [records]);
  const shownDates = useMemo(() => gridDays(shown).map((d) => d.dateStr), [shown]);
  const byDate = useMemo(
    () => narrowDays(allByDate, shownDates, statusFilter, searchText),
    [allByDate, shownDates, statusFilter, searchText],
  );
  const summary = useMemo(() => monthSummary(records, shown, calendarToday), [records, shown, calendarToday]);
  const cells = useMemo(() => monthGrid(shown, calendarToday, selectedDate, byDate), [shown, calendarToday, selectedDate, byDate]);
  const rows = useMemo(
    () => (shownDates.some((d) => cellBadges(allByDate.get(d) ?? NO_RECORDS, calendarToday).length > 1) ? TALL_ROWS : ROWS),
    [allByDate, shownDates, calendarToday],
  );
  const dayRecords = useMemo(() => allByDate.get(selectedDate) ?? NO_RECORDS, [allByDate, selectedDate]);
  const dayTotal = useMemo(() => sumAmounts(dayRecords), [dayRecords]);
  const selectedLong = useMemo(() => longDate(selectedDate), [selectedDate]);

  const goToday = useCallback(() => {
    setShown(monthOf(calendarToday));
    setSelectedDate(calendarToday);
  }, [calendarToday]);

  if (!isOpen) return null;


  return (
    <DialogFrame>
      <div
        role="dialog"
        aria-label="Cheque Calendar"
        className="flex max-h-[95vh] w-full max-w-[72rem] select-none flex-col overflow-hidden rounded-2xl border border-[#343444] bg-[#1c1c24] text-white"
      >
        <CalendarHeader totalRegistered={records.length} onOpenRegister={onOpenRegister} onClose={onClose} />

        <div className="isolate flex flex-wrap items-center justify-between gap-3 bg-[#1a1a22] px-5 py-3">
          <MonthNav shown={shown} onShow={setShown} onToday={goToday} />
          <div className="flex flex-wrap items-center gap-2">
            <div className="relative">
              {SEARCH_ICON}
              <input
                type="text"
                value={searchText}
                onChange={(e) => setSearchText(e.target.value)}
                placeholder="Search payee, bank, amount..."
                className="select-text rounded-md border border-[#444452] bg-[#18181c] py-1.5 pl-8 pr-2 text-xs text-white placeholder:text-gray-500"
              />
            </div>
            <StatusFilterGroup value={statusFilter} onChange={setStatusFilter} />
          </div>
        </div>

        <SummaryCards summary={summary} />

        <div className="flex min-h-0 flex-1 flex-col overflow-y-auto lg:flex-row">
          <div className="flex flex-col p-4 lg:w-2/3">
            {WEEKDAY_ROW}
            <div className={`grid min-h-[380px] flex-1 grid-cols-7 gap-1 ${rows}`}>
              {cells.map((cell) => (
                <DayCell key={cell.dateStr} cell={cell} today={calendarToday} onSelect={setSelectedDate} />
              ))}
            </div>
          </div>
          <DayPanel
            selectedDate={selectedDate}
            longDate={selectedLong}
            records={dayRecords}
            total={dayTotal}
            totalRegistered={records.length}
            today={calendarToday}
            onClose={onClose}
            onSelectRecord={props.onSelectRecord}
            onDeleteRecord={props.onDeleteRecord}
            onUpdateRecordStatus={props.onUpdateRecordStatus}
            onDirectPrint={props.onDirectPrint}
            onCreateForDate={props.onCreateForDate}
          />
        </div>
      </div>
    </DialogFrame>
  );
});

// The header and the summary depend on neither the search nor the filter: memoised, a keystroke
// or a filter change leaves them as they are. They, the tool bar and the day panel are each painted
// as a group of their own (`isolate`), so the engine reuses their drawing when only the grid changed.
const CalendarHeader = memo(function CalendarHeader({ totalRegistered, onOpenRegister, onClose }: {
  totalRegistered: number;
  onOpenRegister?: () => void;
  onClose: () => void;
}) {
  return (
    <DialogHeader
      title="Cheque Calendar"
      subtitle="Visual timeline for post-dated, due, printed, and cleared cheques."
      count={`${totalRegistered} Total Registered`}
      icon={<CalendarDays className="h-5 w-5" aria-hidden />}
      className="isolate bg-[#16161c]"
      iconClassName="bg-blue-600"
      countClassName="bg-[#2a2a36]"
      onClose={onClose}
    >
      {onOpenRegister && (
        <HeaderButton title="Switch to Cheque Register List Table" onClick={onOpenRegister}>
          List View <ArrowRight className="h-4 w-4 text-blue-400" aria-hidden />
        </HeaderButton>
      )}
    </DialogHeader>
  );
});

const MonthNav = memo(function MonthNav({ shown, onShow, onToday }: {
  shown: YearMonth;
  onShow: Dispatch<SetStateAction<YearMonth>>;
  onToday: () => void;
}) {
  return (
    <div className="flex items-center gap-2">
      <button type="button" title="Previous Month" aria-label="Previous Month" onClick={() => onShow((s) => stepMonth(s, -1))}
        className="rounded-md border border-[#444452] p-1 hover:bg-[#2a2a33]">
        <ChevronLeft className="h-4 w-4" aria-hidden />
      </button>
      <span data-testid="month-label" className="min-w-[140px] text-center font-bold">
        {MONTH_NAMES[shown.month]} <span className="font-mono text-blue-400">{shown.year}</span>
      </span>
      <button type="button" title="Next Month" aria-label="Next Month" onClick={() => onShow((s) => stepMonth(s, 1))}
        className="rounded-md border border-[#444452] p-1 hover:bg-[#2a2a33]">
        <ChevronRight className="h-4 w-4" aria-hidden />
      </button>
      <button type="button" onClick={onToday} className="rounded-md border border-[#444452] px-2.5 py-1 text-xs font-bold hover:bg-[#2a2a33]">
        Today
      </button>
    </div>
  );
});

const StatusFilterGroup = memo(function StatusFilterGroup({ value, onChange }: {
  value: CalendarFilter;
  onChange: (value: CalendarFilter) => void;
}) {
  return (
    <div role="group" aria-label="Status filter" className="flex gap-1">
      {FILTERS.map((f) => (
        <button
          key={f.value}
          type="button"
          aria-pressed={value === f.value}
          onClick={() => onChange(f.value)}
          className={`rounded-md px-2.5 py-1 text-xs font-bold ${value === f.value ? f.active : 'text-gray-400 hover:bg-[#2a2a33]'}`}
        >
          {f.label}
        </button>
      ))}
    </div>
  );
});

const SummaryCards = memo(function SummaryCards({ summary }: { summary: MonthSummary }) {
  return (
    <div data-testid="month-summary" className="isolate grid grid-cols-2 gap-3 bg-[#141418] px-5 py-3 sm:grid-cols-4">
      <SummaryCard label="Month Total" tone="text-gray-400">
        {formatRupees(summary.totalAmount)} <Pill>{summary.totalCount}</Pill>
      </SummaryCard>
      <SummaryCard label="Printed" tone="text-blue-400">
        {formatRupees(summary.printedAmount)} <Pill tone="bg-blue-500/20 text-blue-300">{summary.printedCount}</Pill>
      </SummaryCard>
      <SummaryCard label="Due / Overdue" tone="text-amber-400">
        {summary.pendingCount} {chequeWord(summary.pendingCount)}
        {summary.pendingCount > 0 && <TriangleAlert className="ml-1 inline h-4 w-4 animate-pulse text-amber-400" aria-hidden />}
      </SummaryCard>
      <SummaryCard label="Post-Dated" tone="text-indigo-400">
        {summary.postDatedCount} {chequeWord(summary.postDatedCount)} <Clock className="ml-1 inline h-4 w-4 text-indigo-400" aria-hidden />
      </SummaryCard>
    </div>
  );
});

function SummaryCard({ label, tone, children }: { label: string; tone: string; children: ReactNode }) {
  return (
    <div className="rounded-lg border border-[#2d2d3c] bg-[#1a1a22] p-3">
      <div className={`text-[10px] font-bold uppercase tracking-widest ${tone}`}>{label}</div>
      <div className="mt-1 font-mono text-sm font-bold">{children}</div>
    </div>
  );
}

function Pill({ children, tone = 'bg-[#2a2a36] text-gray-300' }: { children: ReactNode; tone?: string }) {
  return <span className={`ml-1 rounded-full px-1.5 py-0.5 text-[10px] ${tone}`}>{children}</span>;
}

// Beside a badge's text: its picture (12 px), the gap (2 px) and its padding (2 x 2 px).
const BADGE_ROOM = '18px';

/** The line's length for the fitted type size of calendar.css. */
function fitTo(text: string, room?: string): CSSProperties {
  return { '--fit-chars': text.length, ...(room && { '--fit-room': room }) } as CSSProperties;
}

interface DayCellProps {
  cell: CalendarDay;
  today: string;
  onSelect: (date: string) => void;
}

// The grid is built afresh at each keystroke of the search; a cell whose day shows the same
// cheques and state as before is not drawn again, so a search redraws only the days it changed.
function sameCell(a: DayCellProps, b: DayCellProps): boolean {
  const [x, y] = [a.cell, b.cell];
  if (a.today !== b.today || a.onSelect !== b.onSelect) return false;
  if (x.dateStr !== y.dateStr || x.dayNumber !== y.dayNumber || x.isCurrentMonth !== y.isCurrentMonth) return false;
  if (x.isToday !== y.isToday || x.isSelected !== y.isSelected || x.totalAmount !== y.totalAmount) return false;
  return x.cheques.length === y.cheques.length && x.cheques.every((r, i) => r === y.cheques[i]);
}

// The content lies in a box of the cell's own size (calendar.css), so a cell whose content changes
// is laid out alone and the grid's rows stay as they are.
const DayCell = memo(function DayCell({ cell, today, onSelect }: DayCellProps) {
  const total = cellTotalText(cell);
  const dayTone = cell.isToday ? 'rounded-full bg-blue-600 px-1.5 text-white' : cell.isCurrentMonth ? 'text-white' : 'text-gray-600';
  return (
    <button
      type="button"
      data-date={cell.dateStr}
      aria-label={cell.dateStr}
      aria-pressed={cell.isSelected}
      onClick={() => onSelect(cell.dateStr)}
      className={`relative min-h-[72px] rounded-md border text-left text-[10px] ${cellFrame(cell)}`}
    >
      <div className="calendar-cell-content flex flex-col gap-0.5 px-0.5 py-1">
        <div className="flex w-full items-center justify-between">
          <span className={`font-mono text-xs font-bold ${dayTone}`}>{cell.dayNumber}</span>
          {cell.cheques.length > 0 && (
            <span data-testid="cell-count" className="rounded bg-[#2a2a36] px-1 text-gray-300">
              {cell.cheques.length}
            </span>
          )}
        </div>
        {cellBadges(cell.cheques, today).map(({ kind, label }) => (
          <span
            key={kind}
            data-testid="cell-badge"
            style={fitTo(label, BADGE_ROOM)}
            className={`calendar-badge calendar-fit flex items-center gap-0.5 rounded px-0.5 font-mono ${CELL_BADGE[kind]}`}
          >
            {label}
          </span>
        ))}
        {total && (
          <span data-testid="cell-total" style={fitTo(total)} className="calendar-fit mt-auto self-end font-mono text-emerald-400">
            {total}
          </span>
        )}
      </div>
    </button>
  );
}, sameCell);
