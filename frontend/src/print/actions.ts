import type { ChequeData, ChequeTemplate, PrinterCalibration, PrintJob } from '../model/types';
import { buildAlignmentTestJob, buildChequeJob } from '../pdf';
import { invokeNative, isDesktopHost, onHostEvent } from './host';

export type PrintActionKind = 'printCheque' | 'openPrintDialog' | 'testSheet' | 'rulerTest';

/** Everything an action uses, fixed at the moment its button is pressed. */
export interface PrintRequest {
  data: ChequeData;
  template: ChequeTemplate;
  calibration: PrinterCalibration;
  selectedPrinter: string;
  feedStyle: string;
  trayAlignment: string;
  /** A cheque's direct print: the host keeps its answer under this name until the record is stored. */
  printId?: string;
}

interface PrintAction {
  command: 'print_pdf_direct' | 'print_pdf_dialog';
  compose(r: PrintRequest): Promise<PrintJob>;
  working(r: PrintRequest): string;
  success: string;
  browser: string;
  error: string;
}

export const PRINT_ACTIONS: Record<PrintActionKind, PrintAction> = {
  printCheque: {
    command: 'print_pdf_direct',
    compose: (r) => buildChequeJob(r.data, r.template, r.calibration, r.feedStyle, r.trayAlignment),
    working: (r) => `Sending cheque to ${r.selectedPrinter || 'printer'}...`,
    success: 'Cheque dispatched to printer successfully.',
    browser: 'PDF opened for printing in browser.',
    error: 'Printing failed. Please check printer connection.',
  },
  openPrintDialog: {
    command: 'print_pdf_dialog',
    compose: (r) => buildChequeJob(r.data, r.template, r.calibration, r.feedStyle, r.trayAlignment),
    working: () => 'Opening in system preview & print viewer...',
    success: 'Print dialog opened.',
    browser: 'Preview opened in browser tab.',
    error: 'Failed to open preview.',
  },
  testSheet: {
    command: 'print_pdf_direct',
    compose: (r) => buildAlignmentTestJob(r.template, r.calibration, r.feedStyle, false, r.trayAlignment),
    working: () => 'Generating cheque alignment test sheet...',
    success: 'Calibration test sheet sent to printer.',
    browser: 'Test sheet opened in browser tab.',
    error: 'Failed to print test sheet.',
  },
  rulerTest: {
    command: 'print_pdf_direct',
    compose: (r) => buildAlignmentTestJob(r.template, r.calibration, r.feedStyle, true, r.trayAlignment),
    working: () => 'Generating 1:1 ruler calibration test for A4 paper...',
    success: 'A4 calibration test sheet sent to printer.',
    browser: 'Test sheet opened in browser tab.',
    error: 'Failed to print test sheet.',
  },
};

export const BLOCKED_TAB_MESSAGE = 'The browser blocked the PDF tab. Allow pop-ups and try again.';

// Long enough for the new tab to read the file, short enough not to hold every PDF for the session.
const OBJECT_URL_LIFETIME_MS = 60_000;

/** Opens a PDF in a new browser tab; a tab the browser refuses is a failure, never a silent success. */
export function openPdfInBrowser(bytes: Uint8Array): void {
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: 'application/pdf' }));
  const tab = window.open(url, '_blank');
  if (!tab) {
    URL.revokeObjectURL(url);
    throw new Error(BLOCKED_TAB_MESSAGE);
  }
  setTimeout(() => URL.revokeObjectURL(url), OBJECT_URL_LIFETIME_MS);
}

/** The native errors are plain strings and show as they are; anything else shows its message or the default. */
export function failureText(failure: unknown, fallback: string): string {
  if (typeof failure === 'string') return failure !== '' ? failure : fallback;
  const message = (failure as { message?: unknown } | null)?.message;
  return typeof message === 'string' && message !== '' ? message : fallback;
}

// The native answers whose words the page reads.
export const PRINTED_ANSWER = 'Cheque sent directly to printer successfully.';
export const VIEWER_ANSWER = 'Cheque dispatched to printer.';
export const DIALOG_OPENED_ANSWER = 'Print dialog opened.';
export const PREVIEW_ANSWER = 'Cheque opened in system preview';
const VIEWER_REASON = 'The printer did not take it: ';

/** The host's event once its print dialog has closed. */
export const DIALOG_CLOSED_EVENT = 'print_dialog_closed';
export interface DialogClosed {
  outcome: 'printed' | 'not_printed' | 'not_known';
  printer?: string;
  message: string;
}

/**
 * What a cheque print's answer means for the register, and only that: printed (on `printer`), open
 * in the system viewer (the user says whether it printed there), the engine's dialog open (its end
 * comes later), or not known to have printed.
 */
export type ChequeOutcome =
  | { kind: 'printed'; message: string; printer: string }
  | { kind: 'viewer'; message: string }
  | { kind: 'dialogOpen'; message: string }
  | { kind: 'shown'; message: string }
  | { kind: 'notKnown'; message: string };

export const VIEWER_PRINTER = 'the system viewer';
export const BROWSER_PRINTER = 'a browser tab';
const NOT_KNOWN = 'The print was not confirmed. Check the printer before printing again.';

export function chequeOutcome(kind: PrintActionKind, answer: string, request: PrintRequest, inBrowser: boolean): ChequeOutcome {
  // Outside the host a tab is all there is: the cheque print counts as printed, the dialog only shows it.
  if (inBrowser) return kind === 'printCheque' ? { kind: 'printed', message: answer, printer: BROWSER_PRINTER } : { kind: 'shown', message: answer };
  if (answer === PRINTED_ANSWER) return { kind: 'printed', message: answer, printer: request.selectedPrinter || 'the default printer' };
  if (answer === DIALOG_OPENED_ANSWER) return { kind: 'dialogOpen', message: 'Print dialog open: print or cancel the cheque there.' };
  if (answer === PREVIEW_ANSWER) {
    return { kind: 'viewer', message: 'The print dialog could not be opened. The cheque is open in the system viewer: print it from there.' };
  }
  if (answer.startsWith(VIEWER_ANSWER)) {
    const rest = answer.slice(VIEWER_ANSWER.length).trim();
    const reason = rest.startsWith(VIEWER_REASON) ? rest.slice(VIEWER_REASON.length).trim() : rest;
    const why = reason === '' ? 'The printer did not take the cheque.' : `The printer did not take the cheque: ${reason.replace(/[.\s]+$/, '')}.`;
    return { kind: 'viewer', message: `${why} The cheque is open in the system viewer: print it from there.` };
  }
  return { kind: 'notKnown', message: answer === '' ? NOT_KNOWN : `${answer} ${NOT_KNOWN}` };
}

/** Waits for the host's next print dialog end; `stop` gives up listening. */
export function nextDialogClose(): { closed: Promise<DialogClosed>; stop(): void } {
  let stop = () => {};
  let heard = false;
  const closed = new Promise<DialogClosed>((resolve) => {
    stop = onHostEvent<DialogClosed>(DIALOG_CLOSED_EVENT, (detail) => {
      if (heard) return;
      heard = true;
      resolve(detail);
    });
  });
  void closed.then(() => stop());
  return { closed, stop: () => stop() };
}

/** Composes the job and sends it to the host, or to a browser tab outside it. Resolves with the answer's text. */
export async function dispatchPrint(kind: PrintActionKind, request: PrintRequest): Promise<{ answer: string; inBrowser: boolean }> {
  const action = PRINT_ACTIONS[kind];
  const job = await action.compose(request);
  if (!isDesktopHost()) {
    openPdfInBrowser(job.bytes);
    return { answer: action.browser, inBrowser: true };
  }
  // The bridge carries JSON: the bytes go as a plain array of numbers, as a typed array would not.
  const args: Record<string, unknown> = { bytes: Array.from(job.bytes) };
  if (action.command === 'print_pdf_direct') args.printerName = request.selectedPrinter;
  if (action.command === 'print_pdf_direct' && request.printId !== undefined) args.record = { id: request.printId, cheque: request.data };
  args.pageWidthMm = job.widthMm;
  args.pageHeightMm = job.heightMm;
  const answer = await invokeNative(action.command, args);
  return { answer: typeof answer === 'string' ? answer : '', inBrowser: false };
}
