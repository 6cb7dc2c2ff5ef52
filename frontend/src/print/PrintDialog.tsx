/**
 * PrintDialog: the road to paper. Always mounted by the workspace and only
 * hidden while closed, so its printer list, choices and status last from one
 * opening to the next. It stores each choice in the calibration at once and
 * runs one action at a time; an action outlives a closing of the dialog.
 */
import { useEffect, useRef, useState } from 'react';
import { CircleAlert, CircleCheck, ExternalLink, FileText, LoaderCircle, Printer, RefreshCw, X } from 'lucide-react';
import type { ChequeData, ChequeRecord, ChequeTemplate, PrinterCalibration } from '../model';
import { printRefusal } from '../paper/printedTexts';
import { feedFootprint } from '../pdf';
import { chequeOutcome, dispatchPrint, failureText, nextDialogClose, PRINT_ACTIONS, VIEWER_PRINTER, type PrintActionKind, type PrintRequest } from './actions';
import { isDesktopHost } from './host';
import { newPrintId } from './journal';
import { PrintQuestion, reprintQuestion, VIEWER_QUESTION } from './PrintQuestion';
import { loadPrinters } from './printers';
import { PrintPreviewStage, type DialogFeed } from './PrintPreviewStage';
import { DialogFrame } from '../ui/DialogFrame';
import { wordsMismatch, type WordsMismatch } from '../model/handWords';
import { WordsConfirm } from './WordsConfirm';

export interface PrintDialogProps {
  isOpen: boolean;
  onClose: () => void;
  data: ChequeData;
  template: ChequeTemplate;
  calibration: PrinterCalibration;
  onChangeCalibration: (calibration: PrinterCalibration) => void;
  /**
   * Called once per printed cheque with the cheque that was composed and sent, the printer it went
   * to, and the name under which the host keeps a direct print until its record is stored.
   */
  onPrinted?: (printed: ChequeData, printer: string, printId?: string) => void;
  /** The register's record of this very cheque when it has been printed already: a reprint is asked for. */
  printedRecord?: ChequeRecord;
}

export type PrintState = 'idle' | 'printing' | 'success' | 'warning' | 'error';

export interface PrintStatus {
  state: PrintState;
  message: string;
}

type Tray = 'left' | 'center' | 'right';

const IDLE: PrintStatus = { state: 'idle', message: '' };

// The actions that put the cheque itself on paper (the test sheets carry no cheque).
const PRINTS_CHEQUE: ReadonlySet<PrintActionKind> = new Set(['printCheque', 'openPrintDialog']);

// Only two feeds are offered; older and other stored values show and print as date-first.
function dialogFeed(feed: unknown): DialogFeed {
  return feed === 'horizontal' ? 'horizontal' : 'date-first';
}

function dialogTray(tray: unknown): Tray {
  return tray === 'left' || tray === 'right' ? tray : 'center';
}

const TRAYS: { value: Tray; label: string; title: string }[] = [
  { value: 'left', label: 'Left', title: 'Paper aligned against the left wall / guide' },
  { value: 'center', label: 'Center (Default)', title: 'Paper centered between sliding guides (Default for most office printers)' },
  { value: 'right', label: 'Right', title: 'Paper aligned against the right wall / guide' },
];

const FEEDS: { value: DialogFeed; label: string }[] = [
  { value: 'horizontal', label: 'Horizontal' },
  { value: 'date-first', label: 'Date First (270°)' },
];

function choiceClass(chosen: boolean): string {
  return `rounded-md border px-3 py-2 text-xs font-bold ${
    chosen ? 'border-blue-500 bg-blue-600 text-white' : 'border-[#383844] bg-[#18181c] text-gray-400 hover:text-gray-200'
  }`;
}

const STATUS_STYLE: Record<Exclude<PrintState, 'idle'>, string> = {
  printing: 'border-blue-500/40 bg-blue-500/10 text-blue-300',
  success: 'border-emerald-500/40 bg-emerald-500/10 text-emerald-300',
  warning: 'border-amber-500/40 bg-amber-500/10 text-amber-300',
  error: 'border-rose-500/40 bg-rose-500/10 text-rose-300',
};

export function PrintDialog(props: PrintDialogProps) {
  const { isOpen, onClose, data, template, calibration } = props;

  // Taken from the calibration once, when the workspace is first drawn.
  const [printers, setPrinters] = useState<string[]>([]);
  const [loadsRunning, setLoadsRunning] = useState(0);
  const [selectedPrinter, setSelectedPrinter] = useState(() => calibration.selectedPrinter ?? '');
  const [feedStyle, setFeedStyle] = useState<DialogFeed>(() => dialogFeed(calibration.feedStyle));
  const [trayAlignment, setTrayAlignment] = useState<Tray>(() => dialogTray(calibration.trayAlignment));
  const [printStatus, setPrintStatus] = useState<PrintStatus>(IDLE);
  const [actionsRunning, setActionsRunning] = useState(0);
  // A cheque print held until the user confirms words that do not follow the figures.
  const [heldPrint, setHeldPrint] = useState<{ kind: PrintActionKind; mismatch: WordsMismatch } | null>(null);
  // A cheque print of a cheque already printed, held until the user says to print it again.
  const [heldReprint, setHeldReprint] = useState<{ kind: PrintActionKind; record: ChequeRecord } | null>(null);
  // A cheque left in the system viewer: the user says whether it printed there.
  const [inViewer, setInViewer] = useState<PrintRequest | null>(null);

  // Answers arrive later: they must meet the choices and props of that moment, not of the call.
  const latest = useRef({ props, selectedPrinter, feedStyle, trayAlignment });
  latest.current = { props, selectedPrinter, feedStyle, trayAlignment };
  // Counted outside React's state so that a second press in the same moment finds the first.
  const running = useRef(0);
  const inViewerRef = useRef<PrintRequest | null>(null);
  inViewerRef.current = inViewer;

  const storeChoices = (choices: { selectedPrinter: string; feedStyle: DialogFeed; trayAlignment: Tray }) => {
    latest.current.props.onChangeCalibration({ ...latest.current.props.calibration, ...choices });
  };

  const refreshPrinters = async () => {
    setLoadsRunning((n) => n + 1);
    try {
      const result = await loadPrinters(() => latest.current.selectedPrinter);
      setPrinters(result.printers);
      setSelectedPrinter(result.selectedPrinter);
      latest.current.selectedPrinter = result.selectedPrinter;
      if (result.store) {
        const { feedStyle: feed, trayAlignment: tray } = latest.current;
        storeChoices({ selectedPrinter: result.selectedPrinter, feedStyle: feed, trayAlignment: tray });
      }
    } finally {
      setLoadsRunning((n) => n - 1);
    }
  };

  useEffect(() => {
    if (!isOpen) return;
    // An action still running keeps its status: its buttons stay disabled, and the line says why.
    if (running.current === 0 && inViewerRef.current === null) setPrintStatus(IDLE);
    setHeldPrint(null);
    setHeldReprint(null);
    void refreshPrinters();
    // Only an opening loads; the other values are read through `latest`.
  }, [isOpen]);

  // Choices are read through `latest`: a printer answer may have changed the selection since the last drawing.
  const heldChoices = () => {
    const { selectedPrinter: printer, feedStyle: feed, trayAlignment: tray } = latest.current;
    return { selectedPrinter: printer, feedStyle: feed, trayAlignment: tray };
  };

  const choose = (change: Partial<{ selectedPrinter: string; feedStyle: DialogFeed; trayAlignment: Tray }>) => {
    const next = { ...heldChoices(), ...change };
    setSelectedPrinter(next.selectedPrinter);
    setFeedStyle(next.feedStyle);
    setTrayAlignment(next.trayAlignment);
    Object.assign(latest.current, next);
    storeChoices(next);
  };

  const recordPrinted = (request: PrintRequest, printer: string) => latest.current.props.onPrinted?.(request.data, printer, request.printId);

  const runAction = async (kind: PrintActionKind, wordsConfirmed = false, reprintConfirmed = false) => {
    if (running.current > 0 || inViewerRef.current !== null) return;
    // A cheque the paper cannot take as shown never reaches it, whichever way the press came.
    const refusal = PRINTS_CHEQUE.has(kind) ? printRefusal(data, template, calibration) : undefined;
    if (refusal !== undefined) {
      setPrintStatus({ state: 'error', message: refusal });
      return;
    }
    const mismatch = PRINTS_CHEQUE.has(kind) && !wordsConfirmed ? wordsMismatch(data, calibration.numberingScale) : undefined;
    if (mismatch !== undefined) {
      setHeldPrint({ kind, mismatch });
      return;
    }
    const printed = PRINTS_CHEQUE.has(kind) && !reprintConfirmed ? latest.current.props.printedRecord : undefined;
    if (printed !== undefined) {
      setHeldReprint({ kind, record: printed });
      return;
    }
    running.current += 1;
    setActionsRunning(running.current);
    const request: PrintRequest = { data, template, calibration, ...heldChoices() };
    if (kind === 'printCheque' && isDesktopHost()) request.printId = newPrintId();
    const action = PRINT_ACTIONS[kind];
    setPrintStatus({ state: 'printing', message: action.working(request) });
    // Listening before the call: the dialog may close before its answer is read.
    const dialog = kind === 'openPrintDialog' ? nextDialogClose() : undefined;
    try {
      const { answer, inBrowser } = await dispatchPrint(kind, request);
      if (!PRINTS_CHEQUE.has(kind)) {
        setPrintStatus({ state: 'success', message: answer || action.success });
        return;
      }
      // The cheque recorded is the one composed at the press, whatever the form holds by now.
      const outcome = chequeOutcome(kind, answer, request, inBrowser);
      if (outcome.kind === 'dialogOpen' && dialog) {
        setPrintStatus({ state: 'printing', message: outcome.message });
        const closed = await dialog.closed;
        setPrintStatus({ state: closed.outcome === 'printed' ? 'success' : closed.outcome === 'not_known' ? 'error' : 'warning', message: closed.message });
        if (closed.outcome === 'printed') recordPrinted(request, closed.printer || 'the printer chosen in the print dialog');
      } else if (outcome.kind === 'printed') {
        setPrintStatus({ state: 'success', message: outcome.message });
        recordPrinted(request, outcome.printer);
      } else if (outcome.kind === 'viewer') {
        setPrintStatus({ state: 'warning', message: outcome.message });
        setInViewer(request);
      } else {
        setPrintStatus({ state: outcome.kind === 'shown' ? 'success' : 'warning', message: outcome.message });
      }
    } catch (failure) {
      setPrintStatus({ state: 'error', message: failureText(failure, action.error) });
    } finally {
      dialog?.stop();
      running.current -= 1;
      setActionsRunning(running.current);
    }
  };

  const answerViewer = (printedThere: boolean) => {
    const request = inViewerRef.current;
    setInViewer(null);
    inViewerRef.current = null;
    if (request === null) return;
    if (printedThere) {
      recordPrinted(request, VIEWER_PRINTER);
      setPrintStatus({ state: 'success', message: 'Cheque recorded as printed from the system viewer.' });
    } else {
      setPrintStatus({ state: 'warning', message: 'The cheque was not printed: it is not recorded as printed.' });
    }
  };

  if (!isOpen) return null;

  const busy = actionsRunning > 0 || inViewer !== null;
  const refusal = printRefusal(data, template, calibration);
  const footprint = feedFootprint(feedStyle, template.width || 180, template.height || 90);
  const footprintText = `${footprint.widthMm} × ${footprint.heightMm} mm`;
  const options = selectedPrinter !== '' && !printers.includes(selectedPrinter) ? [...printers, selectedPrinter] : printers;
  const actionClass = 'flex items-center gap-1.5 rounded-md border px-3 py-2 text-xs font-bold disabled:cursor-not-allowed disabled:opacity-50';

  return (
    <DialogFrame>
      <div
        role="dialog"
        aria-modal="true"
        aria-label="Print Cheque Preview"
        className="flex max-h-[96vh] w-full max-w-[896px] select-none flex-col overflow-hidden rounded-xl border border-[#383844] bg-[#26262e] text-[#f4f4f5] shadow-2xl"
      >
        <header className="flex items-center justify-between gap-3 border-b border-[#383844] px-5 py-3">
          <div className="flex min-w-0 items-center gap-2">
            <Printer size={18} className="shrink-0 text-blue-400" aria-hidden="true" />
            <h2 className="truncate text-sm font-bold text-white">Print Cheque Preview ({template.name})</h2>
            <span className="whitespace-nowrap rounded border border-blue-500/40 bg-blue-500/10 px-2 py-0.5 font-mono text-[11px] font-bold text-blue-300">
              {footprintText}
            </span>
          </div>
          <button type="button" aria-label="Close" onClick={onClose} className="rounded p-1 text-gray-400 hover:text-white">
            <X size={18} />
          </button>
        </header>

        <div className="flex flex-col gap-4 overflow-y-auto px-5 py-4">
          <PrintPreviewStage data={data} template={template} calibration={calibration} feedStyle={feedStyle} footprint={footprintText} />

          <div className="grid grid-cols-1 gap-3 md:grid-cols-2">
            <section className="rounded-lg border border-[#383844] bg-[#1e1e24] p-3 md:col-span-2">
              <div className="mb-2 flex items-center justify-between">
                <span className="flex items-center gap-1.5 text-[11px] font-bold tracking-wider text-gray-400">
                  <Printer size={13} aria-hidden="true" /> PRINTER
                </span>
                <button type="button" title="Refresh printer list" aria-label="Refresh printer list" onClick={() => void refreshPrinters()} className="rounded p-1 text-gray-400 hover:text-white">
                  <RefreshCw size={14} className={loadsRunning > 0 ? 'animate-spin' : ''} />
                </button>
              </div>
              <select
                aria-label="Printer"
                value={selectedPrinter}
                onChange={(e) => choose({ selectedPrinter: e.target.value })}
                className="w-full select-text rounded-md border border-[#383844] bg-[#18181c] px-2 py-2 text-xs text-white"
              >
                {options.map((p) => (
                  <option key={p} value={p}>
                    {p}
                  </option>
                ))}
              </select>
            </section>
            <section className="rounded-lg border border-[#383844] bg-[#1e1e24] p-3">
              <div className="mb-2 text-[11px] font-bold tracking-wider text-gray-400">TRAY FEED ORIENTATION</div>
              <div className="flex gap-2" role="group" aria-label="TRAY FEED ORIENTATION">
                {FEEDS.map((f) => (
                  <button key={f.value} type="button" aria-pressed={feedStyle === f.value} onClick={() => choose({ feedStyle: f.value })} className={choiceClass(feedStyle === f.value)}>
                    {f.label}
                  </button>
                ))}
              </div>
            </section>
            <section className="rounded-lg border border-[#383844] bg-[#1e1e24] p-3">
              <div className="mb-2 text-[11px] font-bold tracking-wider text-gray-400">TRAY GUIDE ALIGNMENT</div>
              <div className="flex gap-2" role="group" aria-label="TRAY GUIDE ALIGNMENT">
                {TRAYS.map((t) => (
                  <button key={t.value} type="button" title={t.title} aria-pressed={trayAlignment === t.value} onClick={() => choose({ trayAlignment: t.value })} className={choiceClass(trayAlignment === t.value)}>
                    {t.label}
                  </button>
                ))}
              </div>
            </section>
          </div>

          {refusal !== undefined && (
            <p data-testid="print-refusal" className="flex items-center gap-2 text-xs font-bold text-amber-300">
              <CircleAlert size={14} aria-hidden="true" /> {refusal}
            </p>
          )}
          {printStatus.state !== 'idle' && (
            <div role="status" data-state={printStatus.state} className={`flex items-center gap-2 rounded-md border px-3 py-2 text-xs font-bold ${STATUS_STYLE[printStatus.state]}`}>
              {printStatus.state === 'printing' && <LoaderCircle size={14} className="animate-spin" aria-hidden="true" />}
              {printStatus.state === 'success' && <CircleCheck size={14} aria-hidden="true" />}
              {printStatus.state === 'error' && <CircleAlert size={14} aria-hidden="true" />}
              <span>{printStatus.message}</span>
            </div>
          )}
        </div>

        <footer className="flex flex-wrap items-center justify-between gap-2 border-t border-[#383844] px-5 py-3">
          <div className="flex flex-wrap gap-2">
            <button type="button" disabled={busy} title="Print alignment outline on cheque leaf" onClick={() => void runAction('testSheet')} className={`${actionClass} border-[#444452] text-gray-200`}>
              <FileText size={14} aria-hidden="true" /> Test Sheet
            </button>
            <button type="button" disabled={busy} title="Print 180x90mm ruler outline on plain A4 paper to verify 1:1 scale" onClick={() => void runAction('rulerTest')} className={`${actionClass} border-blue-500/60 text-blue-300`}>
              <FileText size={14} aria-hidden="true" /> A4 Ruler Test
            </button>
            <button type="button" disabled={busy || refusal !== undefined} title="Open cheque in native viewer / print dialog with Actual Size (1:1)" onClick={() => void runAction('openPrintDialog')} className={`${actionClass} border-[#444452] text-gray-200`}>
              <ExternalLink size={14} aria-hidden="true" /> Print Dialog
            </button>
          </div>
          <div className="flex gap-2">
            <button type="button" onClick={onClose} className="rounded-md px-3 py-2 text-xs font-bold text-gray-300 hover:text-white">
              Cancel
            </button>
            <button type="button" disabled={busy || refusal !== undefined} onClick={() => void runAction('printCheque')} className={`${actionClass} border-blue-500 bg-blue-600 text-white hover:bg-blue-500`}>
              {actionsRunning > 0 ? <LoaderCircle size={14} className="animate-spin" aria-hidden="true" /> : <Printer size={14} aria-hidden="true" />}
              {actionsRunning > 0 ? 'Printing...' : 'Print Cheque Now'}
            </button>
          </div>
        </footer>
      </div>
      {heldPrint && (
        <WordsConfirm
          mismatch={heldPrint.mismatch}
          onCancel={() => setHeldPrint(null)}
          onConfirm={() => {
            setHeldPrint(null);
            void runAction(heldPrint.kind, true);
          }}
        />
      )}
      {heldReprint && (
        <PrintQuestion
          {...reprintQuestion(heldReprint.record)}
          onFirst={() => setHeldReprint(null)}
          onSecond={() => {
            setHeldReprint(null);
            void runAction(heldReprint.kind, true, true);
          }}
        />
      )}
      {inViewer && <PrintQuestion {...VIEWER_QUESTION} onFirst={() => answerViewer(false)} onSecond={() => answerViewer(true)} />}
    </DialogFrame>
  );
}
