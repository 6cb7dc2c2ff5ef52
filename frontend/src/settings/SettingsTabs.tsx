// The four tab bodies of the template settings. The first three edit only the
// working copy; the calibration tab writes the calibration at once.
import { useState, type ReactNode } from 'react';
import { Image as ImageIcon } from 'lucide-react';
import { BANK_BACKGROUNDS } from '../model';
import type { ChequeTemplate, PrinterCalibration } from '../model';
import { LeafPicture } from './LeafPicture';
import {
  FIELD_CARDS,
  NO_PICTURE_LABEL,
  backgroundLabel,
  entryValue,
  SESSION_ONLY_NOTE,
  steppedValue,
  oneDecimalMm,
  shiftLabel,
  withBackground,
  withFieldValue,
  type NumberEntry,
} from './settingsRules';

export const inputClass =
  'w-full rounded-md border border-[#383844] bg-[#1e1e24] px-2.5 py-1.5 text-sm text-white focus:border-blue-500 focus:outline-none';
const labelClass = 'block text-xs font-semibold text-gray-300 mb-1';

export function Card({ title, icon, badge, children }: { title: string; icon?: ReactNode; badge?: ReactNode; children: ReactNode }) {
  return (
    <section className="rounded-lg border border-[#383844] bg-[#18181c] p-4 space-y-3">
      <div className="flex items-center justify-between gap-2">
        <h3 className="flex items-center gap-2 text-xs font-bold uppercase tracking-wider text-gray-300">
          {icon}
          {title}
        </h3>
        {badge}
      </div>
      {children}
    </section>
  );
}

function Slider(props: {
  label: string;
  shown: string;
  shownClass: string;
  min: number;
  max: number;
  step: number;
  value: number;
  note?: string;
  onChange: (value: number) => void;
}) {
  return (
    <div>
      <div className="flex items-center justify-between text-xs font-semibold text-gray-300 mb-1">
        <label htmlFor={props.label}>{props.label}</label>
        <span className={`font-mono font-bold ${props.shownClass}`}>{props.shown}</span>
      </div>
      <input
        id={props.label}
        type="range"
        min={props.min}
        max={props.max}
        step={props.step}
        value={props.value}
        onChange={(e) => props.onChange(Number(e.target.value))}
        className="w-full accent-blue-500"
      />
      {props.note && <p className="mt-0.5 text-[11px] text-gray-500">{props.note}</p>}
    </div>
  );
}

interface EditProps {
  template: ChequeTemplate;
  onChange: (template: ChequeTemplate) => void;
}

export function SizeTab({ template, onChange }: EditProps) {
  const hasPicture = template.bgImage !== '';
  const badge = hasPicture ? (
    <span className="rounded-full bg-emerald-500/15 px-2 py-0.5 text-[10px] font-bold text-emerald-300">Scanned Cheque Active</span>
  ) : (
    <span className="rounded-full bg-gray-500/20 px-2 py-0.5 text-[10px] font-bold text-gray-400">Simulated CTS Paper</span>
  );
  return (
    <div className="space-y-4">
      <Card title="Cheque Background Image" icon={<ImageIcon size={14} className="text-blue-400" />} badge={badge}>
        <div>
          <label className={labelClass} htmlFor="settings-bg-image">
            Select Cheque Template Image (from bank templates folder)
          </label>
          <select
            id="settings-bg-image"
            className={inputClass}
            value={template.bgImage ?? ''}
            onChange={(e) => onChange(withBackground(template, e.target.value))}
          >
            <option value="">{NO_PICTURE_LABEL}</option>
            {hasPicture && !BANK_BACKGROUNDS.some((row) => row.bgImageUrl === template.bgImage) && (
              // A picture kept from an older template: shown as chosen rather than as "None".
              <option value={template.bgImage}>{template.bgImage}</option>
            )}
            {BANK_BACKGROUNDS.filter((row) => row.bgImageUrl).map((row) => (
              <option key={row.id} value={row.bgImageUrl}>
                {backgroundLabel(row)}
              </option>
            ))}
          </select>
        </div>
        {hasPicture && <LeafPicture src={template.bgImage} alt={template.name} heightPx={96} />}
      </Card>
      <Card title="Template Profile">
        <div>
          <label className={labelClass} htmlFor="settings-name">Template Display Name</label>
          <input
            id="settings-name"
            className={inputClass}
            value={template.name}
            onChange={(e) => onChange({ ...template, name: e.target.value })}
          />
        </div>
        <div>
          <label className={labelClass} htmlFor="settings-bank-name">Bank Name (Watermark/Header)</label>
          <input
            id="settings-bank-name"
            className={inputClass}
            value={template.bankName ?? ''}
            onChange={(e) => onChange({ ...template, bankName: e.target.value })}
          />
        </div>
      </Card>
      <Card title="Physical Cheque Dimensions">
        <Slider
          label="Width (Horizontal Dimension)"
          shown={`${template.width} mm`}
          shownClass="text-blue-400"
          min={150}
          max={240}
          step={1}
          value={template.width}
          note="Sri Lanka CTS: 180 mm"
          onChange={(width) => onChange({ ...template, width })}
        />
        <Slider
          label="Height (Vertical Dimension)"
          shown={`${template.height} mm`}
          shownClass="text-blue-400"
          min={70}
          max={120}
          step={1}
          value={template.height}
          note="Sri Lanka CTS: 90 mm"
          onChange={(height) => onChange({ ...template, height })}
        />
      </Card>
    </div>
  );
}

export function DateTab({ template, onChange }: EditProps) {
  const date = template.fields.date;
  return (
    <Card title="Date Boxes">
      <Slider
        label="Date Box Pitch / Spacing"
        shown={oneDecimalMm(template.dateBoxPitch)}
        shownClass="text-blue-400"
        min={5}
        max={10}
        step={0.1}
        value={template.dateBoxPitch}
        onChange={(dateBoxPitch) => onChange({ ...template, dateBoxPitch })}
      />
      <Slider
        label="Start X (Left Edge)"
        shown={oneDecimalMm(date.x)}
        shownClass="text-white"
        min={90}
        max={150}
        step={0.5}
        value={date.x}
        onChange={(v) => onChange(withFieldValue(template, 'date', 'x', v))}
      />
      <Slider
        label="Start Y (Top Edge)"
        shown={oneDecimalMm(date.y)}
        shownClass="text-white"
        min={2}
        max={25}
        step={0.5}
        value={date.y}
        onChange={(v) => onChange(withFieldValue(template, 'date', 'y', v))}
      />
    </Card>
  );
}

/**
 * A number entry that stores its value (or its fallback) on every keystroke,
 * but shows what is being typed until it loses focus, so clearing a field to
 * type a new number does not fill it with the fallback under the cursor; then
 * it shows what was stored. A text box, not a number box: each web engine
 * reads a number box's text its own way ("1,5" as 15 in one, as nothing in
 * another), so the text is read here, the same in both.
 */
function NumberField({ id, entry, value, onValue }: { id: string; entry: NumberEntry; value: number | undefined; onValue: (v: number) => void }) {
  const [draft, setDraft] = useState<string | null>(null);
  const take = (text: string) => {
    setDraft(text);
    onValue(entryValue(text, entry));
  };
  return (
    <div className="flex-1 min-w-0">
      <label className="block text-[11px] font-semibold text-gray-400 mb-1" htmlFor={id}>
        {entry.label}
      </label>
      <input
        id={id}
        type="text"
        inputMode="decimal"
        autoComplete="off"
        className={inputClass + ' font-mono'}
        value={draft ?? (value === undefined ? '' : String(value))}
        onChange={(e) => take(e.target.value)}
        onKeyDown={(e) => {
          if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
          e.preventDefault();
          const now = entryValue(e.currentTarget.value, { key: entry.key, fallback: value ?? entry.fallback });
          take(String(steppedValue(now, entry.step, e.key === 'ArrowUp' ? 1 : -1)));
        }}
        onBlur={() => setDraft(null)}
      />
    </div>
  );
}

export function FieldsTab({ template, onChange }: EditProps) {
  return (
    <div className="space-y-4">
      {FIELD_CARDS.map((card) => (
        <Card key={card.field} title={card.title}>
          <div className="flex gap-3" role="group" aria-label={card.title}>
            {card.entries.map((entry) => (
              <NumberField
                key={entry.key}
                id={`field-${card.field}-${entry.key}`}
                entry={entry}
                value={template.fields[card.field]?.[entry.key]}
                onValue={(v) => onChange(withFieldValue(template, card.field, entry.key, v))}
              />
            ))}
          </div>
        </Card>
      ))}
    </div>
  );
}

/** Every load sets the layout back to the standard one; only the calibration's shifts last. */
export function SessionOnlyNote() {
  return (
    <p data-testid="session-only-note" className="mb-4 rounded-lg border border-amber-500/40 bg-amber-500/10 px-3 py-2 text-xs text-amber-200">
      {SESSION_ONLY_NOTE}
    </p>
  );
}

export function CalibrationTab({
  calibration,
  onChangeCalibration,
}: {
  calibration: PrinterCalibration;
  onChangeCalibration: (calibration: PrinterCalibration) => void;
}) {
  return (
    <Card title="Printer Calibration">
      <Slider
        label="Horizontal Print Shift"
        shown={shiftLabel(calibration.horizontalOffset ?? 0)}
        shownClass="text-blue-400"
        min={-20}
        max={20}
        step={0.5}
        value={calibration.horizontalOffset ?? 0}
        onChange={(horizontalOffset) => onChangeCalibration({ ...calibration, horizontalOffset })}
      />
      <Slider
        label="Vertical Print Shift"
        shown={shiftLabel(calibration.verticalOffset ?? 0)}
        shownClass="text-blue-400"
        min={-20}
        max={20}
        step={0.5}
        value={calibration.verticalOffset ?? 0}
        onChange={(verticalOffset) => onChangeCalibration({ ...calibration, verticalOffset })}
      />
      <label className="flex items-center gap-2 text-sm text-gray-200">
        <input
          type="checkbox"
          className="h-4 w-4 accent-blue-500"
          checked={calibration.addStarProtection ?? true}
          onChange={(e) => onChangeCalibration({ ...calibration, addStarProtection: e.target.checked })}
        />
        Security Stars Protection (** Name **)
      </label>
    </Card>
  );
}
