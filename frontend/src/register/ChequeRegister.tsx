// The register dialog. Props (all from App):
//   isOpen                 draw the dialog; its view state survives while hidden
//   onClose()              close it
//   records                the whole register in stored order (newest first)
//   onSelectRecord(record) load a record into the editor ("Edit", then onClose)
//   onDeleteRecord(id)     remove a record (the bin, at once; stays open)
//   onUpdateRecordStatus(id, status)  the row's status select (stays open)
//   onDirectPrint?(record) "Print" on each row, then onClose; no button without it
//   onOpenCalendar?()      "Calendar View"; no button without it
import { memo, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { CalendarDays, Clock, Download, FileText, Search, TriangleAlert } from 'lucide-react';
import type { ChequeRecord, RecordStatus } from '../model';
import { todayDate } from '../model';
import { chequeWord } from '../model/labels';
import { nextIdle } from '../app/startup';
import { formatRupees } from '../texts';
import { DialogFrame } from '../ui/DialogFrame';
import { DialogHeader, HeaderButton } from '../ui/DialogHeader';
import { RegisterList } from './RegisterList';
import type { RowActions } from './RegisterRow';
import { csvFileName, downloadLinkHolder, exportRegisterCsv, prepareRegisterCsv } from './registerCsv';
import {
  categoryLists,
  dueStripText,
  emptyStateText,
  filterSorted,
  INITIAL_SORT,
  parseSortValue,
  searchRecords,
  sortRecords,
  sortValue,
  SORT_OPTIONS,
  totalAmount,
  type RegisterFilter,
} from './registerLogic';

export interface ChequeRegisterProps {
  isOpen: boolean;
  onClose: () => void;
  records: readonly ChequeRecord[];
  onSelectRecord: (record: ChequeRecord) => void;
  onDeleteRecord: (id: string) => void;
  onUpdateRecordStatus: (id: string, status: RecordStatus) => void;
  onDirectPrint?: (record: ChequeRecord) => void;
  onOpenCalendar?: () => void;
}

interface FilterTab {
  filter: RegisterFilter;
  label: string;
  icon?: typeof Clock;
  active: string;
  idle: string;
}

const TABS: readonly FilterTab[] = [
  { filter: 'all', label: 'All', active: 'bg-[#155dfc] text-white', idle: 'text-gray-400' },
  { filter: 'due', label: 'Due Today', icon: TriangleAlert, active: 'bg-[#e17100] text-white', idle: 'text-[#ffb900]' },
  { filter: 'postdated', label: 'Post-Dated', icon: Clock, active: 'bg-[#4f39f6] text-white', idle: 'text-[#7c86ff]' },
  { filter: 'printed', label: 'Printed', active: 'bg-emerald-600 text-white', idle: 'text-gray-400' },
  { filter: 'saved', label: 'Saved', active: 'bg-[#155dfc] text-white', idle: 'text-gray-400' },
];

// Memoised on its props: App draws it at every change of the workspace (each keystroke in the
// editor), and while neither the records nor its own state change it has nothing to draw anew.
export const ChequeRegister = memo(function ChequeRegister(props: ChequeRegisterProps) {
  const { isOpen, onClose, records, onDirectPrint, onOpenCalendar } = props;
  // Taken once, when the workspace first draws the register; it never moves on while the page lives.
  const [today] = useState(todayDate);
  const [search, setSearch] = useState('');
  const [filter, setFilter] = useState<RegisterFilter>('all');
  const [sort, setSort] = useState(INITIAL_SORT);

  // The rows call the latest operations through one stable object, so that new callbacks from
  // App never draw the rows again.
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });
  const actions = useMemo<RowActions>(
    () => ({
      edit: (record) => {
        latest.current.onSelectRecord(record);
        latest.current.onClose();
      },
      print: (record) => {
        latest.current.onDirectPrint?.(record);
        latest.current.onClose();
      },
      remove: (record) => latest.current.onDeleteRecord(record.id),
      setStatus: (record, status) => {
        if (status !== record.status) latest.current.onUpdateRecordStatus(record.id, status);
      },
    }),
    [],
  );

  // Each step is computed again only when its own inputs change. The whole register is sorted
  // before the filter and the search: the sort is stable and both keep order, so the list is the
  // same, and neither a filter change nor a keystroke pays for a sort.
  const lists = useMemo(() => categoryLists(records, today), [records, today]);
  const sortedAll = useMemo(() => sortRecords(records, sort), [records, sort]);
  const sorted = useMemo(() => filterSorted(sortedAll, records, lists, filter), [sortedAll, records, lists, filter]);
  const shown = useMemo(() => searchRecords(sorted, search), [sorted, search]);
  const shownTotal = useMemo(() => totalAmount(shown), [shown]);

  // While the register is open its export is made ready in idle time, so that "Export CSV" only
  // hands the file over; a click before it is ready finishes it (see registerCsv).
  useEffect(() => {
    if (!isOpen) return;
    downloadLinkHolder();
    prepareRegisterCsv(records, () => nextIdle()).catch(() => undefined);
  }, [isOpen, records]);

  if (!isOpen) return null;

  const counts: Record<RegisterFilter, number> = {
    all: records.length,
    due: lists.due.length,
    postdated: lists.postdated.length,
    printed: lists.printed.length,
    saved: lists.saved.length,
  };
  const dueCount = lists.due.length;

  return (
    <DialogFrame>
      <div
        role="dialog"
        aria-label="Cheque Register & Saved Cheques"
        className="flex max-h-[92vh] w-full max-w-[64rem] flex-col overflow-hidden rounded-2xl border border-[#383844] bg-[#24242c] text-white"
      >
        <DialogHeader
          title="Cheque Register & Saved Cheques"
          subtitle="Manage all saved, printed, post-dated, and due cheques in one place."
          count={`${records.length} Total`}
          icon={<FileText className="h-5 w-5" aria-hidden />}
          className="bg-[#1e1e24]"
          iconClassName="bg-blue-500/15 text-blue-400"
          countClassName="border border-[#444452] bg-[#2f2f3a]"
          onClose={onClose}
        >
          {onOpenCalendar && (
            <HeaderButton title="Switch to Cheque Calendar View" onClick={onOpenCalendar}>
              <CalendarDays className="h-4 w-4 text-blue-400" aria-hidden /> Calendar View
            </HeaderButton>
          )}
          <HeaderButton
            title="Export Cheque Register to CSV"
            disabled={records.length === 0}
            download={csvFileName(today)}
            onClick={() => exportRegisterCsv(records, today)}
          >
            <Download className="h-4 w-4 text-blue-400" aria-hidden /> Export CSV
          </HeaderButton>
        </DialogHeader>

        {dueCount > 0 && (
          <div className="flex items-center justify-between gap-3 border-b border-amber-500 bg-[#461901]/40 px-5 py-2 text-sm font-bold text-[#ffd230]">
            <span className="flex items-center gap-2">
              <TriangleAlert className="h-4 w-4 animate-pulse" aria-hidden />
              {dueStripText(dueCount)}
            </span>
            <button
              type="button"
              onClick={() => setFilter('due')}
              className="rounded-md bg-[#fe9a00] px-3 py-1 text-xs font-bold text-[#1a1a1a] hover:bg-amber-400"
            >
              View Due Cheques ({dueCount})
            </button>
          </div>
        )}

        <div className="flex items-center justify-between gap-3 bg-[#1c1c22] px-5 py-3">
          <div role="group" aria-label="Filter" className="flex shrink-0 rounded-lg border border-[#383844] bg-[#18181c] p-0.5">
            {TABS.map((tab) => {
              const Icon = tab.icon;
              const isActive = filter === tab.filter;
              return (
                <button
                  key={tab.filter}
                  type="button"
                  aria-pressed={isActive}
                  onClick={() => setFilter(tab.filter)}
                  className={`flex items-center gap-1 whitespace-nowrap rounded-md px-3 py-1 text-xs font-bold ${isActive ? tab.active : tab.idle}`}
                >
                  {Icon && <Icon className="h-3.5 w-3.5" aria-hidden />}
                  {tab.label} ({counts[tab.filter]})
                </button>
              );
            })}
          </div>
          {/* On the narrowest window the search box gives way, so sort and search stay at the right. */}
          <div className="flex min-w-0 items-center gap-3">
            <label className="flex shrink-0 items-center gap-2 whitespace-nowrap text-xs text-gray-400">
              Sort:
              <select
                value={sortValue(sort)}
                onChange={(e) => setSort(parseSortValue(e.target.value))}
                className="rounded-md border border-[#444452] bg-[#18181c] px-2 py-1 text-xs text-white"
              >
                {SORT_OPTIONS.map((o) => (
                  <option key={o.value} value={o.value}>
                    {o.label}
                  </option>
                ))}
              </select>
            </label>
            <div className="relative w-72 min-w-[8rem] max-w-[20rem] shrink">
              <Search className="pointer-events-none absolute left-2 top-1/2 h-4 w-4 -translate-y-1/2 text-gray-500" aria-hidden />
              <input
                type="text"
                value={search}
                onChange={(e) => setSearch(e.target.value)}
                placeholder="Search payee, bank, cheque #..."
                className="w-full rounded-md border border-[#444452] bg-[#18181c] py-1.5 pl-8 pr-2 text-xs text-white placeholder:text-gray-500"
              />
            </div>
          </div>
        </div>

        <RegisterList
          records={shown}
          today={today}
          canPrint={onDirectPrint !== undefined}
          actions={actions}
          empty={
            <div className="flex h-64 flex-col items-center justify-center gap-2 rounded-xl border border-dashed border-[#383844] text-center">
              <FileText className="h-8 w-8 text-gray-500" aria-hidden />
              <h3 className="font-bold">No Cheques Found</h3>
              {/* Shown as text: the search is echoed, never interpreted as markup. */}
              <p className="max-w-md text-xs text-gray-400">{emptyStateText(search)}</p>
            </div>
          }
        />

        <footer className="flex items-center justify-between gap-3 bg-[#1e1e24] px-5 py-3 text-xs">
          <div className="text-gray-400">
            Showing <span className="font-mono text-white">{shown.length}</span> {chequeWord(shown.length)} <span className="mx-1">•</span>{' '}
            Total Amount: <span className="font-mono font-bold text-[#00d492]">{formatRupees(shownTotal)}</span>
          </div>
          <button
            type="button"
            onClick={onClose}
            className="rounded-lg bg-blue-600 px-4 py-1.5 text-xs font-bold text-white hover:bg-blue-500"
          >
            Close Register
          </button>
        </footer>
      </div>
    </DialogFrame>
  );
});
