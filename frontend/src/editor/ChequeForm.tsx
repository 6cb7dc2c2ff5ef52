/**
 * ChequeForm: the editor of the cheque being written. Every edit is handed back at once through
 * `onChange` as a whole new ChequeData; the form keeps only the amount box's text and whether the
 * payee suggestions are open.
 *
 * Props:
 * - `data`: the ChequeData being edited.
 * - `onChange(data)`: replaces the cheque being edited.
 * - `numberingScale`: "western" or "indian", for the amount in words (and the amount limit).
 * - `skipPreprintedYear` (true): the Skip "20" checkbox and the date-box strip.
 * - `onToggleSkipYear(on)`: the checkbox was ticked or unticked.
 * - `isManualWords`, `setIsManualWords(on)`: the words mode, owned by the caller.
 * - `savedPayees` ([]): saved payee names, newest first, offered as suggestions.
 * - `onDeleteSavedPayee(name)`: optional; each suggestion gets a delete cross when given.
 * - `onSaveCheque()`: optional; the save button appears when given.
 * - `saveUpdates`: whether that button rewrites the cheque's record (by default: the cheque has an
 *   id) or makes a new one; its label says which.
 * - `onResetForm()`: optional; the "Clear" button appears when given.
 * - `refusals`: optional; why the payee, the words or the figures keep the cheque from printing,
 *   each shown under its own box.
 */
import { useEffect, useRef, useState, type ReactNode } from 'react';
import {
  BookmarkCheck, Calendar, DollarSign, Hash, History, RotateCcw, Shield, ShieldCheck, ShieldOff, Sparkles, User, X,
} from 'lucide-react';
import type { ChequeData, ChequeType } from '../model';
import { EDITOR_CROSSING_LABELS } from '../model/labels';
import { amountToWords, parseAmountEntry, splitDateDigits } from '../texts';
import { useGuardedEntry } from '../entry/useGuardedEntry';
import { isManualAfterEdit, wordsMismatch } from '../model/handWords';
import { amountText, matchingPayees, skipYearLabel, syncedAmountText } from './formRules';
import { WORDS_MISMATCH_ID, WordsMismatchNote } from './WordsMismatchNote';

export interface ChequeFormProps {
  data: ChequeData;
  onChange: (data: ChequeData) => void;
  numberingScale: string;
  skipPreprintedYear?: boolean;
  onToggleSkipYear: (on: boolean) => void;
  isManualWords: boolean;
  setIsManualWords: (on: boolean) => void;
  savedPayees?: readonly string[];
  onDeleteSavedPayee?: (name: string) => void;
  onSaveCheque?: () => void;
  saveUpdates?: boolean;
  onResetForm?: () => void;
  refusals?: FieldRefusals;
}

/** Why a field keeps the cheque from printing, by field. */
export type FieldRefusals = Partial<Record<'payee' | 'amountInWords' | 'amount', string>>;

// The ids tie each box to its note for assistive technology too.
const REFUSAL_ID = { payee: 'payee-refusal', amountInWords: 'print-refusal', amount: 'amount-refusal' } as const;

function RefusalNote({ field, refusals }: { field: keyof FieldRefusals; refusals: FieldRefusals }) {
  const text = refusals[field];
  if (!text) return null;
  return (
    <p id={REFUSAL_ID[field]} className="text-xs font-bold text-amber-300">
      {text}
    </p>
  );
}

const describedBy = (field: keyof FieldRefusals, refusals: FieldRefusals) => (refusals[field] ? REFUSAL_ID[field] : undefined);

const CROSSINGS: { type: ChequeType; label: string; icon: ReactNode }[] = [
  { type: 'account_payee', label: EDITOR_CROSSING_LABELS.account_payee, icon: <ShieldCheck size={16} className="text-blue-400" /> },
  { type: 'crossed', label: EDITOR_CROSSING_LABELS.crossed, icon: <Shield size={16} className="text-emerald-400" /> },
  { type: 'not_crossed', label: EDITOR_CROSSING_LABELS.not_crossed, icon: <ShieldOff size={16} className="text-amber-400" /> },
];

const BOX_LETTERS = ['D', 'D', 'M', 'M', 'Y', 'Y', 'Y', 'Y'];

const fieldClass =
  'w-full rounded-xl border border-[#444452] bg-[#18181c] px-3 py-2.5 text-sm font-bold text-white ' +
  'placeholder:text-gray-500 outline-none focus:border-blue-500';
const ringClass = ' focus:ring-1 focus:ring-blue-500';

function Label({ icon, children, htmlFor }: { icon?: ReactNode; children: ReactNode; htmlFor?: string }) {
  return (
    <label htmlFor={htmlFor} className="flex items-center gap-2 text-xs font-bold uppercase tracking-wider text-white">
      {icon}
      {children}
    </label>
  );
}

export function ChequeForm({
  data,
  onChange,
  numberingScale,
  skipPreprintedYear = true,
  onToggleSkipYear,
  isManualWords,
  setIsManualWords,
  savedPayees = [],
  onDeleteSavedPayee,
  onSaveCheque,
  saveUpdates = data.id !== undefined && data.id !== '',
  onResetForm,
  refusals = {},
}: ChequeFormProps) {
  const [amountBox, setAmountBox] = useState(() => amountText(data.amount));
  const [suggestionsOpen, setSuggestionsOpen] = useState(false);
  const payeeBlock = useRef<HTMLDivElement>(null);

  const wordsOf = (amount: number) => amountToWords(amount, numberingScale);

  // The box follows the cheque's amount when it changes, from the box or from outside.
  useEffect(() => {
    setAmountBox((text) => syncedAmountText(data.amount, text));
  }, [data.amount]);

  // Automatic words follow the amount, the scale and the mode, but not words set from outside.
  useEffect(() => {
    if (isManualWords || data.amount === null || data.amount === undefined) return;
    const words = wordsOf(data.amount);
    if (words !== data.amountInWords) onChange({ ...data, amountInWords: words });
  }, [data.amount, numberingScale, isManualWords]);

  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      if (payeeBlock.current && !payeeBlock.current.contains(event.target as Node)) setSuggestionsOpen(false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, []);

  // The box's text before the edit: an amount past the words' range may be cut down.
  const onAmountEntry = (text: string) => {
    const entry = parseAmountEntry(text, numberingScale, amountBox);
    if (!entry.accepted) return;
    setAmountBox(text);
    if (entry.amount === null) {
      onChange({ ...data, amount: null, amountInWords: isManualWords ? data.amountInWords : '' });
    } else {
      onChange({ ...data, amount: entry.amount, ...(isManualWords ? {} : { amountInWords: wordsOf(entry.amount) }) });
    }
  };

  // A refused keystroke, paste, drop or commit has no effect: text, caret and selection stay.
  const amountEntry = useGuardedEntry(
    amountBox,
    (text) => parseAmountEntry(text, numberingScale, amountBox).accepted,
    onAmountEntry,
  );

  const onAuto = () => {
    setIsManualWords(false);
    if (data.amount !== null && data.amount !== undefined) onChange({ ...data, amountInWords: wordsOf(data.amount) });
  };

  const suggestions = suggestionsOpen ? matchingPayees(savedPayees, data.payee) : [];
  const boxes = splitDateDigits(data.date, skipPreprintedYear);
  const canSave = data.payee !== '' && data.amount !== null && data.amount !== undefined;
  const mismatch = wordsMismatch(data, numberingScale);
  const wordsNotes = [describedBy('amountInWords', refusals), mismatch ? WORDS_MISMATCH_ID : undefined].filter(Boolean).join(' ');

  return (
    <div className="flex flex-col gap-4 rounded-2xl border border-[#383844] bg-[#26262e] p-5 text-white shadow-2xl">
      <div className="flex flex-col gap-2">
        <Label>Cheque Crossing</Label>
        <div className="grid grid-cols-3 gap-1 rounded-xl border border-[#383844] bg-[#1a1a20] p-1">
          {CROSSINGS.map(({ type, label, icon }) => {
            const selected = data.chequeType === type;
            return (
              <button
                key={type}
                type="button"
                aria-pressed={selected}
                onClick={() => onChange({ ...data, chequeType: type })}
                className={
                  'flex items-center justify-center gap-1.5 rounded-lg px-2 py-2 text-xs font-bold ' +
                  (selected ? 'bg-blue-600 text-white ring-2 ring-blue-400' : 'text-gray-300 hover:bg-[#26262e]')
                }
              >
                {icon}
                {label}
              </button>
            );
          })}
        </div>
      </div>

      <div className="flex flex-col gap-2">
        <div className="flex items-center justify-between">
          <Label htmlFor="cheque-date" icon={<Calendar size={16} className="text-blue-400" />}>Cheque Date</Label>
          <label className="flex items-center gap-1.5 text-xs text-gray-300">
            <input
              type="checkbox"
              checked={skipPreprintedYear}
              onChange={(e) => onToggleSkipYear(e.target.checked)}
              className="accent-blue-500"
            />
            {skipYearLabel(data.date)}
          </label>
        </div>
        <div className="flex items-center gap-3">
          <input
            id="cheque-date"
            type="date"
            max="9999-12-31"
            value={data.date}
            onChange={(e) => onChange({ ...data, date: e.target.value })}
            className={fieldClass + ringClass + ' flex-1 [color-scheme:dark]'}
          />
          <div
            data-testid="date-strip"
            className="flex gap-0.5 rounded-lg border border-[#383844] bg-[#18181c] p-1"
          >
            {boxes.map((char, i) => (
              <div key={i} className="flex h-7 w-5 flex-col items-center justify-center rounded bg-[#26262e] font-mono">
                <span className="text-[8px] leading-none text-blue-400">{BOX_LETTERS[i]}</span>
                <span data-testid="date-strip-char" className="text-xs font-bold leading-none">
                  {char === ' ' ? '·' : char}
                </span>
              </div>
            ))}
          </div>
        </div>
      </div>

      <div className="flex flex-col gap-2">
        <Label htmlFor="cheque-number" icon={<Hash size={16} className="text-blue-400" />}>Cheque Number (Optional)</Label>
        <input
          id="cheque-number"
          type="text"
          placeholder="e.g. 001234"
          value={data.chequeNumber ?? ''}
          onChange={(e) => onChange({ ...data, chequeNumber: e.target.value })}
          className={fieldClass + ringClass + ' font-mono'}
        />
      </div>

      <div ref={payeeBlock} className="relative flex flex-col gap-2">
        <Label htmlFor="payee" icon={<User size={16} className="text-blue-400" />}>Payee Name</Label>
        <div className="relative">
          <input
            id="payee"
            type="text"
            autoComplete="off"
            placeholder="Enter Payee Name..."
            value={data.payee}
            aria-describedby={describedBy('payee', refusals)}
            onFocus={() => setSuggestionsOpen(true)}
            onChange={(e) => {
              onChange({ ...data, payee: e.target.value });
              setSuggestionsOpen(true);
            }}
            className={fieldClass + ringClass + ' pr-9'}
          />
          {data.payee !== '' && (
            <button
              type="button"
              aria-label="Clear payee"
              onClick={() => onChange({ ...data, payee: '' })}
              className="absolute right-2 top-1/2 -translate-y-1/2 rounded p-1 text-gray-400 hover:text-white"
            >
              <X size={14} />
            </button>
          )}
        </div>
        <RefusalNote field="payee" refusals={refusals} />
        {suggestions.length > 0 && (
          <div
            role="listbox"
            aria-label="Recent Payees"
            className="absolute left-0 right-0 top-full z-20 mt-1 max-h-48 overflow-y-auto rounded-xl border border-[#444452] bg-[#202028] shadow-2xl"
          >
            <div className="flex items-center gap-1.5 px-3 py-2 text-[10px] font-bold uppercase text-gray-400">
              <History size={12} />
              Recent Payees
            </div>
            {suggestions.map((name) => (
              <div key={name} role="option" aria-selected={false} className="flex items-center hover:bg-blue-600">
                <button
                  type="button"
                  onClick={() => {
                    onChange({ ...data, payee: name });
                    setSuggestionsOpen(false);
                  }}
                  className="flex-1 truncate px-3 py-2 text-left text-sm text-white"
                >
                  {name}
                </button>
                {onDeleteSavedPayee && (
                  <button
                    type="button"
                    aria-label={`Delete saved payee ${name}`}
                    onClick={() => onDeleteSavedPayee(name)}
                    className="mr-2 rounded p-1 text-gray-400 hover:text-rose-300"
                  >
                    <X size={12} />
                  </button>
                )}
              </div>
            ))}
          </div>
        )}
      </div>

      <div className="flex flex-col gap-2">
        <Label htmlFor="amount" icon={<DollarSign size={16} className="text-blue-400" />}>Amount (LKR)</Label>
        <div className="relative">
          <span className="pointer-events-none absolute left-3 top-1/2 -translate-y-1/2 font-mono text-sm font-bold text-gray-400">
            Rs.
          </span>
          <input
            id="amount"
            type="text"
            inputMode="decimal"
            autoComplete="off"
            placeholder="0.00"
            aria-describedby={describedBy('amount', refusals)}
            {...amountEntry}
            className={fieldClass + ringClass + ' pl-11 font-mono text-[16px] font-black'}
          />
        </div>
        <RefusalNote field="amount" refusals={refusals} />
      </div>

      <div className="flex flex-col gap-2">
        <div className="flex items-center justify-between">
          <Label htmlFor="amount-words" icon={<Sparkles size={16} className="text-emerald-400" />}>Amount in Words</Label>
          {isManualWords && (
            <button
              type="button"
              onClick={onAuto}
              className="flex items-center gap-1 text-xs font-bold text-blue-400 hover:text-blue-300"
            >
              <RotateCcw size={12} />
              Auto
            </button>
          )}
        </div>
        <textarea
          id="amount-words"
          rows={2}
          placeholder="Words will generate automatically as you type..."
          value={data.amountInWords}
          aria-describedby={wordsNotes || undefined}
          onChange={(e) => {
            setIsManualWords(isManualAfterEdit(e.target.value, data.amount, numberingScale));
            onChange({ ...data, amountInWords: e.target.value });
          }}
          className={fieldClass + ringClass + ' resize-none'}
        />
        <RefusalNote field="amountInWords" refusals={refusals} />
        {mismatch && <WordsMismatchNote mismatch={mismatch} onUseOwn={onAuto} />}
      </div>

      <div className="flex gap-2">
        {onSaveCheque && (
          <button
            type="button"
            disabled={!canSave}
            onClick={onSaveCheque}
            className={
              'flex flex-1 items-center justify-center gap-2 rounded-xl px-4 py-2.5 text-sm font-bold ' +
              (canSave ? 'bg-emerald-600 text-white hover:bg-emerald-500' : 'cursor-not-allowed bg-[#383844] text-gray-500')
            }
          >
            <BookmarkCheck size={16} />
            {saveUpdates ? 'Update Saved Cheque' : 'Save Cheque to Register'}
          </button>
        )}
        {onResetForm && (
          <button
            type="button"
            title="Clear form to write a new cheque"
            onClick={() => {
              // A lone point has no amount, so the new cheque's null would not empty the box.
              setAmountBox('');
              onResetForm();
            }}
            className="flex items-center gap-2 rounded-xl border border-[#444452] bg-[#383844] px-4 py-2.5 text-sm font-bold text-gray-200 hover:bg-[#444452]"
          >
            <RotateCcw size={16} />
            Clear
          </button>
        )}
      </div>
    </div>
  );
}
