/**
 * TemplateSettingsDialog, "Cheque Dimensions & Alignment": edits the active
 * template on a working copy that reaches the list only through Save; the
 * calibration tab writes at once. Stays mounted while hidden, so the working
 * copy, the tab and the create dialog's entries survive closing. The copy is
 * taken afresh whenever the active template object changes (another template
 * chosen, or the active one replaced by Save or Reset), even while hidden.
 */
import { useState } from 'react';
import { Calendar, Plus, RotateCcw, Ruler, Save, SlidersHorizontal, Trash2, User, X } from 'lucide-react';
import { BANK_BACKGROUNDS, cloneTemplate } from '../model';
import type { ChequeTemplate, PrinterCalibration } from '../model';
import { CreateTemplateDialog } from './CreateTemplateDialog';
import { CalibrationTab, DateTab, FieldsTab, SessionOnlyNote, SizeTab } from './SettingsTabs';
import { calibrationAfterSave, sizeTabLabel, templateOptionLabel, type CreateRequest, type SettingsTab } from './settingsRules';
import { DialogFrame } from '../ui/DialogFrame';

export interface TemplateSettingsDialogProps {
  isOpen: boolean;
  onClose: () => void;
  activeTemplate: ChequeTemplate;
  templates: readonly ChequeTemplate[];
  onSelectTemplate: (id: string) => void;
  onSaveTemplate: (template: ChequeTemplate) => void;
  onCreateTemplate: (request: CreateRequest) => void;
  onDeleteTemplate: (id: string) => void;
  calibration: PrinterCalibration;
  onChangeCalibration: (calibration: PrinterCalibration) => void;
  onResetTemplate: () => void;
}

const darkButton =
  'flex items-center gap-1.5 rounded-md border border-[#444452] bg-[#18181c] px-3 py-1.5 text-xs font-bold text-white hover:bg-[#2f2f3a]';
const redButton =
  'flex items-center gap-1.5 rounded-md bg-rose-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-rose-500';
const blueButton =
  'flex items-center gap-1.5 rounded-md bg-blue-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-blue-500';

/** The working copy of the active template, re-taken when that object is replaced. */
function useWorkingCopy(activeTemplate: ChequeTemplate) {
  const [source, setSource] = useState(activeTemplate);
  const [working, setWorking] = useState(() => cloneTemplate(activeTemplate));
  if (source !== activeTemplate) {
    setSource(activeTemplate);
    setWorking(cloneTemplate(activeTemplate));
  }
  return [working, setWorking] as const;
}

export function TemplateSettingsDialog(props: TemplateSettingsDialogProps) {
  const { isOpen, onClose, activeTemplate, templates, calibration, onChangeCalibration } = props;
  const [working, setWorking] = useWorkingCopy(activeTemplate);
  const [activeTab, setActiveTab] = useState<SettingsTab>('dimensions');
  const [isCreateOpen, setIsCreateOpen] = useState(false);
  const [newTemplateBankId, setNewTemplateBankId] = useState(BANK_BACKGROUNDS[0].id);
  const [newTemplateName, setNewTemplateName] = useState('');

  if (!isOpen) return null;

  const canDelete = templates.length > 1;
  const requestDelete = () => props.onDeleteTemplate(working.id);
  const openCreate = () => {
    setNewTemplateBankId(BANK_BACKGROUNDS[0].id);
    setNewTemplateName(BANK_BACKGROUNDS[0].templateName);
    setIsCreateOpen(true);
  };
  const save = () => {
    props.onSaveTemplate(working);
    onChangeCalibration(calibrationAfterSave(calibration, working));
    onClose();
  };
  const tabs: { id: SettingsTab; label: string; icon: typeof Ruler }[] = [
    { id: 'dimensions', label: sizeTabLabel(working), icon: Ruler },
    { id: 'date', label: 'Date Boxes', icon: Calendar },
    { id: 'fields', label: 'Field Positions', icon: User },
    { id: 'printer', label: 'Printer Calibration', icon: SlidersHorizontal },
  ];

  return (
    <DialogFrame shade={70}>
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="settings-title"
        className="flex max-h-[88vh] w-full max-w-[672px] flex-col overflow-hidden rounded-xl border border-[#383844] bg-[#26262e] shadow-2xl"
      >
        <header className="flex items-center justify-between border-b border-[#383844] bg-[#1e1e24] px-5 py-3">
          <h2 id="settings-title" className="flex items-center gap-2 text-sm font-bold text-white">
            <SlidersHorizontal size={16} className="text-blue-400" />
            Cheque Dimensions &amp; Alignment
          </h2>
          <button type="button" aria-label="Close" onClick={onClose} className="rounded p-1 text-gray-400 hover:bg-[#383844] hover:text-white">
            <X size={16} />
          </button>
        </header>

        <div className="flex flex-wrap items-center justify-between gap-2 border-b border-[#383844] bg-[#18181c] px-5 py-2.5">
          <label className="flex min-w-0 flex-1 items-center gap-2 text-[11px] font-bold uppercase tracking-wider text-gray-400">
            Cheque:
            <select
              className="min-w-0 flex-1 rounded-md border border-[#444452] bg-[#1e1e24] px-2 py-1 text-xs font-semibold normal-case tracking-normal text-white"
              value={working.id}
              onChange={(e) => props.onSelectTemplate(e.target.value)}
            >
              {templates.map((t) => (
                <option key={t.id} value={t.id}>
                  {templateOptionLabel(t)}
                </option>
              ))}
            </select>
          </label>
          <div className="flex items-center gap-2">
            <button type="button" className={blueButton} onClick={openCreate}>
              <Plus size={14} />
              New Bank Template
            </button>
            {canDelete && (
              <button type="button" className={redButton} title="Delete this template" onClick={requestDelete}>
                <Trash2 size={14} />
                Delete
              </button>
            )}
          </div>
        </div>

        <div role="tablist" className="flex overflow-x-auto border-b border-[#383844] bg-[#1e1e24] px-2">
          {tabs.map(({ id, label, icon: Icon }) => (
            <button
              key={id}
              type="button"
              role="tab"
              aria-selected={activeTab === id}
              onClick={() => setActiveTab(id)}
              className={`flex shrink-0 items-center gap-1.5 border-b-2 px-3 py-2.5 text-xs font-bold ${
                activeTab === id ? 'border-blue-500 text-blue-400' : 'border-transparent text-white hover:text-blue-200'
              }`}
            >
              <Icon size={14} />
              {label}
            </button>
          ))}
        </div>

        <div role="tabpanel" className="min-h-0 flex-1 overflow-y-auto p-5">
          {activeTab !== 'printer' && <SessionOnlyNote />}
          {activeTab === 'dimensions' && <SizeTab template={working} onChange={setWorking} />}
          {activeTab === 'date' && <DateTab template={working} onChange={setWorking} />}
          {activeTab === 'fields' && <FieldsTab template={working} onChange={setWorking} />}
          {activeTab === 'printer' && <CalibrationTab calibration={calibration} onChangeCalibration={onChangeCalibration} />}
        </div>

        <footer className="flex items-center justify-between gap-2 border-t border-[#383844] bg-[#1e1e24] px-5 py-3">
          <div className="flex items-center gap-2">
            <button type="button" className={darkButton} onClick={props.onResetTemplate}>
              <RotateCcw size={14} />
              Reset Defaults
            </button>
            {canDelete && (
              <button type="button" className={redButton} onClick={requestDelete}>
                <Trash2 size={14} />
                Delete Template
              </button>
            )}
          </div>
          <div className="flex items-center gap-2">
            <button type="button" className={darkButton} onClick={onClose}>
              Cancel
            </button>
            <button type="button" className={blueButton} onClick={save}>
              <Save size={14} />
              Save
            </button>
          </div>
        </footer>
      </div>

      {isCreateOpen && (
        <CreateTemplateDialog
          bankId={newTemplateBankId}
          name={newTemplateName}
          onBankIdChange={setNewTemplateBankId}
          onNameChange={setNewTemplateName}
          onHide={() => setIsCreateOpen(false)}
          onCreate={(request) => {
            props.onCreateTemplate(request);
            setNewTemplateName('');
            setIsCreateOpen(false);
          }}
        />
      )}
    </DialogFrame>
  );
}
