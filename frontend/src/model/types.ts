// The records the whole workspace works on. Lengths are millimetres, font
// sizes points, amounts rupees, dates ISO calendar-date text (YYYY-MM-DD).

export type ChequeType = 'account_payee' | 'crossed' | 'not_crossed';

/** How the leaf enters the printer; the two vertical names are older spellings of the other two. */
export type FeedStyle = 'horizontal' | 'date-first' | 'logo-first' | 'vertical-right' | 'vertical-left';

export type TrayAlignment = 'left' | 'center' | 'right';

export type RecordStatus = 'saved' | 'printed' | 'cleared' | 'cancelled';

export type NumberingScale = 'western' | 'indian';

export type FieldKey = 'date' | 'payee' | 'amountInWords' | 'amount' | 'crossing';

export type FieldAlignment = 'left' | 'center';

/** Placement of one printed field, from the leaf's top-left corner. */
export interface TemplateField {
  x: number;
  y: number;
  fontSize: number;
  /** Screen-only styling; the printed page uses its own standard fonts. */
  fontFamily: string;
  fontWeight: string;
  alignment: FieldAlignment | string;
  /** Only on `amountInWords`: the width the words wrap to. */
  maxWidth?: number;
}

export type TemplateFields = Record<FieldKey, TemplateField>;

export interface ChequeTemplate {
  id: string;
  /** Display name; copied into a record's `bankName`. */
  name: string;
  /** Bank name on the simulated leaf and the picture's alternative text. */
  bankName: string;
  width: number;
  height: number;
  dateBoxPitch: number;
  /** Kept and stored, but the calibration's flag of the same name governs. */
  skipPreprintedYear: boolean;
  /** Page path of the leaf picture ("/bank-templates/..."), or "" for the simulated leaf. */
  bgImage: string;
  isCustom?: boolean;
  fields: TemplateFields;
}

/** One installation-wide record of print shifts, text options, printer choices and main-preview positions. */
export interface PrinterCalibration {
  horizontalOffset: number;
  verticalOffset: number;
  numberingScale: NumberingScale | string;
  skipPreprintedYear: boolean;
  fontSizeScale: number;
  addStarProtection: boolean;
  /** Absent on a loaded record that never had one; the print dialog reads that as "". */
  selectedPrinter?: string;
  feedOrientation: 'landscape' | string;
  feedStyle: FeedStyle | string;
  trayAlignment: TrayAlignment | string;
  // The main screen's own preview positions (never shifted).
  dateStartX: number;
  dateStartY: number;
  dateBoxWidth: number;
  amountX: number;
  amountY: number;
  crossingX: number;
  crossingY: number;
}

/** The cheque in the editor. */
export interface ChequeData {
  /** The register record it is bound to, once saved, printed or loaded. */
  id?: string;
  bankId: string;
  chequeType: ChequeType;
  /** YYYY-MM-DD or "". */
  date: string;
  payee: string;
  amount: number | null;
  amountInWords: string;
  chequeNumber?: string;
}

/** One cheque in the register. */
export interface ChequeRecord {
  id: string;
  chequeNumber?: string;
  bankId: string;
  /** The active template's display `name` when saved or printed. */
  bankName: string;
  chequeType: ChequeType;
  date: string;
  payee: string;
  amount: number;
  amountInWords: string;
  status: RecordStatus;
  /** ISO 8601 UTC with milliseconds. */
  createdAt: string;
  printedAt?: string;
  /** Where the last print went: the printer's name as the print named it, or the viewer or browser it was printed from. */
  printer?: string;
}

/** One scanned blank leaf of the served catalogue. */
export interface BankBackground {
  id: string;
  bankName: string;
  templateName: string;
  fileName: string;
  bgImageUrl: string;
}

/** A composed one-page PDF (always A4, 210 x 297 mm). */
export interface PrintJob {
  bytes: Uint8Array;
  widthMm: number;
  heightMm: number;
}

/** Everything the root component keeps. The toast is not here: operations hand it back with their result. */
export interface WorkspaceState {
  templates: ChequeTemplate[];
  activeTemplateId: string;
  calibration: PrinterCalibration;
  chequeData: ChequeData;
  savedPayees: string[];
  records: ChequeRecord[];
  isManualWords: boolean;
  templatePendingDelete: ChequeTemplate | null;
  cannotDeleteMessage: string | null;
  isSettingsOpen: boolean;
  isPrintDialogOpen: boolean;
  isRegisterOpen: boolean;
  isCalendarOpen: boolean;
}
