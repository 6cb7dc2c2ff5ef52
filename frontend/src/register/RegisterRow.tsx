import { memo } from 'react';
import type { ChequeRecord, RecordStatus } from '../model';
import { formatRupees } from '../texts';
import { amountOf, textOf } from './recordFields';
import { RowIcon } from './rowIcons';
import { statusBadge, type BadgeKind } from './registerLogic';
import { REGISTER_STATUS_CHOICES, registerCrossingLabel } from '../model/labels';

const BADGE_STYLE: Record<BadgeKind, string> = {
  cleared: 'text-[#00d492] bg-[#002c22]/60 border-[#00bc7d]/40',
  cancelled: 'text-[#90a1b9] bg-[#1d293d] border-[#0f172b]',
  printed: 'text-[#8ec5ff] bg-[#162456]/60 border-[#2b7fff]/40',
  dueToday: 'text-[#ffd230] bg-[#461901]/70 border-[#fe9a00]/60',
  overdue: 'text-[#ffa1ad] bg-[#4d0218]/80 border-[#ff2056]/60',
  postdated: 'text-[#a3b3ff] bg-[#1e1a4d]/60 border-[#615fff]/40',
};

const MONO = 'font-mono';

/** What a row's controls do; one object for every row, so a row draws again only when its record does. */
export interface RowActions {
  edit: (record: ChequeRecord) => void;
  print: (record: ChequeRecord) => void;
  remove: (record: ChequeRecord) => void;
  setStatus: (record: ChequeRecord, status: RecordStatus) => void;
}

interface RegisterRowProps {
  record: ChequeRecord;
  today: string;
  /** The row's top edge inside the list, which places its rows itself. */
  top: number;
  canPrint: boolean;
  actions: RowActions;
}

export const RegisterRow = memo(function RegisterRow({ record, today, top, canPrint, actions }: RegisterRowProps) {
  return (
    <li
      data-testid="register-row"
      data-row-key={record.id}
      style={{ position: 'absolute', top, left: 0, right: 0 }}
      className="flex flex-wrap items-center gap-4 rounded-xl border border-[#383844] bg-[#1b1b22] px-4 py-3 hover:border-[#4d4d5e] hover:bg-[#20202a]"
    >
      <RowBlocks record={record} today={today} canPrint={canPrint} actions={actions} />
    </li>
  );
});

/** What a row shows; apart from its place, so that moving a row draws nothing else of it anew. */
const RowBlocks = memo(function RowBlocks({ record, today, canPrint, actions }: Omit<RegisterRowProps, 'top'>) {
  const chequeNumber = textOf(record.chequeNumber);
  const badge = statusBadge(record, today);
  return (
    <>
      <div className="min-w-[200px]">
        <div className="flex items-center gap-2">
          <RowIcon name="calendar" className="h-4 w-4 text-blue-400" />
          <span className={`${MONO} font-bold`}>{textOf(record.date)}</span>
          <span
            data-testid="status-badge"
            className={`rounded-full border px-2 py-0.5 text-[10px] font-bold ${MONO} ${BADGE_STYLE[badge.kind]}`}
          >
            {badge.label}
          </span>
        </div>
        <div className="mt-1 flex items-center gap-2 text-xs text-gray-400">
          <span className="font-bold">{textOf(record.bankName)}</span>
          {chequeNumber !== '' && (
            <span className={`rounded border border-[#3d3d4e] bg-[#282834] px-1.5 text-[#8ec5ff] ${MONO}`}>
              #{chequeNumber}
            </span>
          )}
          <span className="text-[10px] uppercase tracking-wider text-gray-500">{registerCrossingLabel(record.chequeType)}</span>
        </div>
      </div>

      <div className="min-w-[180px] flex-1">
        <div className="text-[10px] uppercase text-gray-500">Payee</div>
        <div className="max-w-[20rem] truncate font-bold text-white">{textOf(record.payee)}</div>
      </div>

      <div className="min-w-[140px] text-right">
        <div className="text-[10px] uppercase text-gray-500">Amount</div>
        <div className={`text-lg font-black text-[#00d492] ${MONO}`}>{formatRupees(amountOf(record.amount))}</div>
      </div>

      <select
        aria-label="Status"
        value={record.status}
        onChange={(e) => actions.setStatus(record, e.target.value as RecordStatus)}
        className="rounded-md border border-[#444452] bg-[#18181c] px-2 py-1 text-xs text-white"
      >
        {REGISTER_STATUS_CHOICES.map((o) => (
          <option key={o.value} value={o.value}>
            {o.label}
          </option>
        ))}
      </select>

      <div className="flex items-center gap-2">
        <button
          type="button"
          title="Load this cheque into editor"
          onClick={() => actions.edit(record)}
          className="flex items-center gap-1 rounded-md border border-blue-500/40 bg-blue-500/15 px-2.5 py-1 text-xs font-bold text-blue-300 hover:bg-blue-500/25"
        >
          <RowIcon name="pencil" className="h-3.5 w-3.5" /> Edit
        </button>
        {canPrint && (
          <button
            type="button"
            title="Print this cheque"
            onClick={() => actions.print(record)}
            className="flex items-center gap-1 rounded-md border border-[#444452] bg-[#2a2a33] px-2.5 py-1 text-xs font-bold text-gray-200 hover:bg-[#34343f]"
          >
            <RowIcon name="printer" className="h-3.5 w-3.5" /> Print
          </button>
        )}
        <button
          type="button"
          title="Delete record"
          aria-label="Delete record"
          onClick={() => actions.remove(record)}
          className="rounded-md border border-rose-500/40 bg-rose-500/15 p-1.5 text-rose-300 hover:bg-rose-500/25"
        >
          <RowIcon name="trash" className="h-3.5 w-3.5" />
        </button>
      </div>
    </>
  );
});
