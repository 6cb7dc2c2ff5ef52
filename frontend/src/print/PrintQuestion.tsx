// A question asked once before the register is told something only the user knows: whether a
// cheque left in the viewer printed, or whether a cheque already printed is to be printed again.
// The first choice is the safe one and takes the focus, so Enter alone never records or prints.
import { TriangleAlert } from 'lucide-react';
import type { ChequeRecord } from '../model';
import { DialogFrame } from '../ui/DialogFrame';

export interface Question {
  title: string;
  text: string;
  first: string;
  second: string;
}

export const VIEWER_QUESTION: Question = {
  title: 'Was the Cheque Printed?',
  text: 'The cheque went to the system viewer, not to the printer. Say whether it was printed from there: only a printed cheque is recorded as printed.',
  first: 'Not Printed',
  second: 'Printed',
};

const WHEN = new Intl.DateTimeFormat('en-GB', { dateStyle: 'medium', timeStyle: 'short' });

/** When and where the record says the cheque printed, in the user's own clock. */
export function printedWhenAndWhere(record: ChequeRecord): string {
  const at = record.printedAt !== undefined ? new Date(record.printedAt) : undefined;
  const when = at !== undefined && !Number.isNaN(at.getTime()) ? WHEN.format(at) : 'an unrecorded time';
  const where = typeof record.printer === 'string' && record.printer !== '' ? record.printer : 'a printer not recorded';
  return `It was printed on ${when}, on ${where}.`;
}

export function reprintQuestion(record: ChequeRecord): Question {
  return {
    title: 'This Cheque Was Already Printed',
    text: `${printedWhenAndWhere(record)} Printing it again puts a second leaf with the same cheque on paper.`,
    first: 'Go Back',
    second: 'Print Again',
  };
}

export function PrintQuestion({ title, text, first, second, onFirst, onSecond }: Question & { onFirst: () => void; onSecond: () => void }) {
  return (
    <DialogFrame layer="alert">
      <div role="alertdialog" aria-modal="true" aria-label={title} className="w-full max-w-[520px] space-y-4 rounded-xl border border-amber-500/40 bg-[#26262e] p-6 text-white shadow-2xl">
        <div className="flex items-center gap-3">
          <div className="flex h-10 w-10 shrink-0 items-center justify-center rounded-lg bg-amber-500/15 text-amber-400">
            <TriangleAlert size={18} aria-hidden="true" />
          </div>
          <h3 className="text-base font-bold">{title}</h3>
        </div>
        <p className="text-sm text-gray-200">{text}</p>
        <div className="flex justify-end gap-2.5">
          <button type="button" autoFocus onClick={onFirst} className="rounded-md border border-[#444452] px-3 py-1.5 text-xs font-bold text-gray-200 hover:text-white">
            {first}
          </button>
          <button type="button" onClick={onSecond} className="rounded-md bg-amber-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-amber-500">
            {second}
          </button>
        </div>
      </div>
    </DialogFrame>
  );
}
