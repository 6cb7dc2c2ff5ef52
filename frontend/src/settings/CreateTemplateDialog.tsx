import { Plus, X } from 'lucide-react';
import { BANK_BACKGROUNDS } from '../model';
import { LeafPicture } from './LeafPicture';
import { inputClass } from './SettingsTabs';
import { CUSTOM_BANK_ID, CUSTOM_BANK_LABEL, backgroundLabel, createRequest, nameForChoice, type CreateRequest } from './settingsRules';
import { DialogFrame } from '../ui/DialogFrame';

export interface CreateTemplateDialogProps {
  bankId: string;
  name: string;
  onBankIdChange: (bankId: string) => void;
  onNameChange: (name: string) => void;
  onCreate: (request: CreateRequest) => void;
  onHide: () => void;
}

const labelClass = 'block text-xs font-bold uppercase tracking-wider text-gray-300 mb-1';

/** "Create New Cheque Template": drawn inside the settings overlay, covering its panel. */
export function CreateTemplateDialog({ bankId, name, onBankIdChange, onNameChange, onCreate, onHide }: CreateTemplateDialogProps) {
  const row = BANK_BACKGROUNDS.find((r) => r.id === bankId);
  return (
    <DialogFrame layer="nested">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="create-template-title"
        className="w-full max-w-[512px] rounded-xl border border-blue-500/30 bg-[#24242c] shadow-2xl"
      >
        <div className="flex items-start justify-between gap-3 border-b border-[#383844] px-5 py-4">
          <div className="flex items-center gap-3">
            <div className="flex h-9 w-9 items-center justify-center rounded-lg bg-blue-600 text-white">
              <Plus size={18} />
            </div>
            <div>
              <h3 id="create-template-title" className="text-sm font-bold text-white">Create New Cheque Template</h3>
              <p className="text-[11px] text-gray-400">Select a bank to use its scanned cheque template background</p>
            </div>
          </div>
          <button type="button" aria-label="Close" onClick={onHide} className="rounded p-1 text-gray-400 hover:bg-[#383844] hover:text-white">
            <X size={16} />
          </button>
        </div>
        <form
          className="space-y-4 px-5 py-4"
          onSubmit={(e) => {
            e.preventDefault();
            onCreate(createRequest(bankId, name));
          }}
        >
          <div>
            <label className={labelClass} htmlFor="create-bank">Select Bank (Bank Templates Folder)</label>
            <select
              id="create-bank"
              className={inputClass}
              value={bankId}
              onChange={(e) => {
                onBankIdChange(e.target.value);
                onNameChange(nameForChoice(e.target.value, name));
              }}
            >
              {BANK_BACKGROUNDS.map((r) => (
                <option key={r.id} value={r.id}>
                  {backgroundLabel(r)}
                </option>
              ))}
              <option value={CUSTOM_BANK_ID}>{CUSTOM_BANK_LABEL}</option>
            </select>
          </div>
          <div>
            <label className={labelClass} htmlFor="create-name">Template Display Name</label>
            <input
              id="create-name"
              className={inputClass}
              required
              placeholder="e.g. Bank of Ceylon CTS"
              value={name}
              onChange={(e) => onNameChange(e.target.value)}
            />
          </div>
          {row?.bgImageUrl && (
            <div>
              <p className={labelClass}>Scanned Cheque Background Preview:</p>
              <LeafPicture src={row.bgImageUrl} alt={row.templateName} heightPx={112} />
            </div>
          )}
          <div className="flex justify-end gap-2 pt-1">
            <button type="button" onClick={onHide} className="rounded-md px-3 py-1.5 text-xs font-bold text-gray-300 hover:bg-[#383844] hover:text-white">
              Cancel
            </button>
            <button type="submit" className="flex items-center gap-1.5 rounded-md bg-blue-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-blue-500">
              <Plus size={14} />
              Create Template
            </button>
          </div>
        </form>
      </div>
    </DialogFrame>
  );
}
