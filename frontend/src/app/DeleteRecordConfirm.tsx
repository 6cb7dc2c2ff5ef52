// Asked once before a record leaves the register: a deleted record cannot be brought back, and the
// bin sits beside Edit and Print on every row. The record is named as the user knows it; "Cancel"
// comes first, so it takes the focus and Enter alone keeps the record.
import { Trash2 } from 'lucide-react';
import type { ChequeRecord } from '../model';
import { REGISTER_STATUS_CHOICES } from '../model/labels';
import { amountOf, textOf } from '../register/recordFields';
import { formatRupees } from '../texts/figures';
import { Overlay } from './TemplateOverlays';

export const DELETE_RECORD_LABEL = 'Delete Cheque Record';

/** The status as the register's select names it; a stored value of no known kind as it stands. */
export function statusName(status: unknown): string {
  return REGISTER_STATUS_CHOICES.find((choice) => choice.value === status)?.label ?? textOf(status);
}

export function DeleteRecordConfirm({ record, onCancel, onConfirm }: { record: ChequeRecord; onCancel: () => void; onConfirm: () => void }) {
  const details: Array<[string, string]> = [
    ['Payee', textOf(record.payee)],
    ['Amount', formatRupees(amountOf(record.amount))],
    ['Status', statusName(record.status)],
  ];
  return (
    <Overlay border="border-rose-500/40" label={DELETE_RECORD_LABEL}>
      <div className="flex items-center gap-3">
        <div className="flex h-10 w-10 shrink-0 items-center justify-center rounded-lg bg-rose-500/15 text-rose-400">
          <Trash2 size={18} aria-hidden="true" />
        </div>
        <div>
          <h3 className="text-base font-bold text-white">{DELETE_RECORD_LABEL}</h3>
          <p className="text-xs text-gray-400">Remove this cheque from the register? It cannot be brought back.</p>
        </div>
      </div>
      <dl className="space-y-1.5 rounded-lg border border-[#383844] bg-[#18181c] p-3 text-xs">
        {details.map(([term, value]) => (
          <div key={term} className="flex gap-2">
            <dt className="w-16 shrink-0 text-gray-400">{term}</dt>
            <dd data-testid={`delete-${term.toLowerCase()}`} className="min-w-0 break-words font-bold text-white">{value}</dd>
          </div>
        ))}
      </dl>
      <div className="flex justify-end gap-2.5">
        <button type="button" onClick={onCancel} className="rounded-md px-3 py-1.5 text-xs font-bold text-gray-300 hover:text-white">
          Cancel
        </button>
        <button type="button" onClick={onConfirm} className="flex items-center gap-1.5 rounded-md bg-rose-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-rose-500">
          <Trash2 size={14} aria-hidden="true" />
          Yes, Delete Record
        </button>
      </div>
    </Overlay>
  );
}
