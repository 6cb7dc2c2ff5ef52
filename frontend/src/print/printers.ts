import { invokeNative, isDesktopHost } from './host';

/** Shown whenever no native list is at hand. */
/** The native side prints a job for this name on the default printer (kDefaultSystemPrinter there). */
export const DEFAULT_SYSTEM_PRINTER = 'Default System Printer';

export const SAMPLE_PRINTERS: readonly string[] = Object.freeze([DEFAULT_SYSTEM_PRINTER, 'Pantum P2500 Series', 'Epson LQ-310']);

export interface PrinterList {
  printers: string[];
  selectedPrinter: string;
  /** A native list was found: the selection and the dialog's choices are to be stored. */
  store: boolean;
}

/**
 * Loads the printer list: the host's own when it names at least one printer,
 * else the sample list. `heldSelection` is read when the answer arrives, so a
 * printer chosen while the query ran is the one compared with the list.
 */
export async function loadPrinters(heldSelection: () => string, log: Pick<Console, 'error'> = console): Promise<PrinterList> {
  if (isDesktopHost()) {
    try {
      const answer = await invokeNative('get_system_printers');
      if (Array.isArray(answer) && answer.length > 0) {
        const printers = answer.map(String);
        const held = heldSelection();
        return { printers, selectedPrinter: held !== '' && printers.includes(held) ? held : printers[0], store: true };
      }
    } catch (error) {
      log.error('Could not load native printers:', error);
    }
  }
  const held = heldSelection();
  return { printers: [...SAMPLE_PRINTERS], selectedPrinter: held === '' ? SAMPLE_PRINTERS[0] : held, store: false };
}
