// Stand-in for the print dialog until its own implementation lands: the same
// props, an overlay on the dialogs' layer, and a close button.
import type { ChequeData, ChequeTemplate, PrinterCalibration } from '../model';

export interface PrintDialogProps {
  isOpen: boolean;
  onClose: () => void;
  data: ChequeData;
  template: ChequeTemplate;
  calibration: PrinterCalibration;
  onChangeCalibration: (calibration: PrinterCalibration) => void;
  /** Called once per printed cheque with the cheque that was composed and sent. */
  onPrinted: (printed: ChequeData) => void;
}

export function PrintDialog({ isOpen, onClose, template }: PrintDialogProps) {
  if (!isOpen) return null;
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/80 p-4 backdrop-blur-sm">
      <div role="dialog" aria-modal="true" aria-label="Print Cheque Preview" className="w-full max-w-[896px] rounded-xl border border-[#383844] bg-[#26262e] p-6">
        <h2 className="text-sm font-bold text-white">Print Cheque Preview ({template.name})</h2>
        <div className="mt-4 flex justify-end">
          <button type="button" onClick={onClose} className="rounded-md border border-[#444452] px-3 py-1.5 text-xs font-bold text-white">
            Cancel
          </button>
        </div>
      </div>
    </div>
  );
}
