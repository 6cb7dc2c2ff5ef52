// The two overlays of the template delete flow. They lie above every dialog
// (the settings stay open underneath), on their own higher layer. The alert panel is shared with
// the question before a register record is deleted.
import type { ReactNode } from 'react';
import { Trash2, TriangleAlert } from 'lucide-react';
import type { ChequeTemplate } from '../model';
import { DialogFrame } from '../ui/DialogFrame';

export function Overlay({ border, label, children }: { border: string; label: string; children: ReactNode }) {
  return (
    <DialogFrame layer="alert">
      <div role="alertdialog" aria-modal="true" aria-label={label} className={`w-full max-w-[448px] space-y-4 rounded-xl border bg-[#26262e] p-6 shadow-2xl ${border}`}>
        {children}
      </div>
    </DialogFrame>
  );
}

export function DeleteTemplateConfirm({
  template,
  onCancel,
  onConfirm,
}: {
  template: ChequeTemplate;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  return (
    <Overlay border="border-rose-500/40" label="Delete Template">
      <div className="flex items-center gap-3">
        <div className="flex h-10 w-10 shrink-0 items-center justify-center rounded-lg bg-rose-500/15 text-rose-400">
          <Trash2 size={18} />
        </div>
        <div>
          <h3 className="text-base font-bold text-white">Delete Template</h3>
          <p className="text-xs text-gray-400">Are you sure you want to remove this template?</p>
        </div>
      </div>
      <div className="rounded-lg border border-[#383844] bg-[#18181c] p-3">
        <span className="text-xs text-gray-400">Template: </span>
        <p className="text-sm font-bold text-white">{template.name}</p>
        <p className="text-[11px] text-gray-500">
          {template.width} × {template.height} mm
        </p>
      </div>
      <div className="flex justify-end gap-2.5">
        <button type="button" onClick={onCancel} className="rounded-md px-3 py-1.5 text-xs font-bold text-gray-300 hover:text-white">
          Cancel
        </button>
        <button type="button" onClick={onConfirm} className="flex items-center gap-1.5 rounded-md bg-rose-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-rose-500">
          <Trash2 size={14} />
          Yes, Delete Template
        </button>
      </div>
    </Overlay>
  );
}

export function CannotDeleteAlert({ message, onOk }: { message: string; onOk: () => void }) {
  return (
    <Overlay border="border-amber-500/40" label="Cannot Delete">
      <div className="flex items-center gap-3">
        <div className="flex h-10 w-10 shrink-0 items-center justify-center rounded-lg bg-amber-500/15 text-amber-400">
          <TriangleAlert size={18} />
        </div>
        <div>
          <h3 className="text-base font-bold text-white">Cannot Delete</h3>
          <p className="text-xs text-gray-300">{message}</p>
        </div>
      </div>
      <div className="flex justify-end">
        <button type="button" onClick={onOk} className="rounded-md bg-blue-600 px-4 py-1.5 text-xs font-bold text-white hover:bg-blue-500">
          OK
        </button>
      </div>
    </Overlay>
  );
}
