// The register's CSV export: every record in stored order, whatever the screen shows.
import type { ChequeRecord } from '../model';
import { amountOf, textOf } from './recordFields';

export const CSV_HEADER = 'ID,Cheque No,Date,Bank,Payee,Amount (LKR),Status,Cheque Type,Created At';
export const CSV_CONTENT_TYPE = 'text/csv;charset=utf-8;';

// The object URL must outlive the start of the download: the desktop host's web view
// reads the blob asynchronously after the click, so revoking at once can lose the file.
export const REVOKE_DELAY_MS = 60_000;

function quoted(value: string): string {
  return '"' + (value.indexOf('"') === -1 ? value : value.replaceAll('"', '""')) + '"';
}

/** Whether the value holds a comma, a quote or a line break, and so must be quoted (RFC 4180). */
function breaksLine(value: string): boolean {
  // One pass over the characters: in the desktop's script engine four `includes` per field (or a
  // regular expression) cost several times the whole scan.
  for (let i = 0; i < value.length; i++) {
    const c = value.charCodeAt(i);
    if (c === 44 /* , */ || c === 34 /* " */ || c === 10 /* LF */ || c === 13 /* CR */) return true;
  }
  return false;
}

function quotedIfNeeded(value: string): string {
  return breaksLine(value) ? quoted(value) : value;
}

/**
 * A text that a spreadsheet would run as a formula (a payee "=HYPERLINK(…)") gets a leading
 * apostrophe, so it opens as the text it is. Only text cells: the amount stays a number.
 */
export function asText(value: string): string {
  const c = value.charCodeAt(0);
  return c === 61 /* = */ || c === 43 /* + */ || c === 45 /* - */ || c === 64 /* @ */ || c === 9 /* tab */ || c === 13 /* CR */
    ? "'" + value
    : value;
}

/** Two decimals, no grouping; stored amounts are finite numbers (`amountOf`), never a text. */
function amountCell(amount: unknown): string {
  const fixed = amountOf(amount).toFixed(2);
  // A stored amount a hair below zero must not read as a negative one.
  return fixed === '-0.00' ? '0.00' : fixed;
}

function csvLine(r: ChequeRecord): string {
  const chequeNumber = textOf(r.chequeNumber);
  // Stored records are not validated, so the normally plain columns are still guarded.
  return (
    quotedIfNeeded(asText(textOf(r.id))) + ',' +
    quotedIfNeeded(chequeNumber === '' ? '-' : asText(chequeNumber)) + ',' +
    quotedIfNeeded(asText(textOf(r.date))) + ',' +
    quoted(asText(textOf(r.bankName))) + ',' +
    quoted(asText(textOf(r.payee))) + ',' +
    amountCell(r.amount) + ',' +
    quotedIfNeeded(asText(textOf(r.status))) + ',' +
    quotedIfNeeded(asText(textOf(r.chequeType))) + ',' +
    quotedIfNeeded(asText(textOf(r.createdAt)))
  );
}

/** The lines of `records[from]` up to before `records[to]`, each after an LF. */
function linesAfterLf(records: readonly ChequeRecord[], from: number, to: number): string {
  // One join into a flat string, which a Blob encodes as it stands.
  const lines = new Array<string>(to - from + 1);
  lines[0] = '';
  for (let i = from; i < to; i++) lines[i - from + 1] = csvLine(records[i]);
  return lines.join('\n');
}

/** Header and one line per record, LF between lines and none after the last. */
export function registerCsvText(records: readonly ChequeRecord[]): string {
  return CSV_HEADER + linesAfterLf(records, 0, records.length);
}

// The file is made ahead, while the page is idle, so that the click only hands it over: in the
// desktop's web view writing 10,000 lines and encoding them took 20-90 ms at a click, most of
// it the script engine compiling the code afresh. Each idle period writes blocks of lines for
// this long at most, into a Blob of their own (encoded once), so none holds off a frame.
export const PREPARE_BUDGET_MS = 3;
const BLOCK = 100;

/** The file for one records list; lists are never changed in place, so it is theirs alone. */
interface Preparation {
  readonly records: readonly ChequeRecord[];
  readonly parts: Blob[];
  next: number;
  file: Blob | null;
}

// Only the latest list's file is kept.
let latest: Preparation | null = null;

function preparationFor(records: readonly ChequeRecord[]): Preparation {
  if (latest?.records !== records) latest = { records, parts: [new Blob([CSV_HEADER])], next: 0, file: null };
  return latest;
}

/** Writes blocks of lines while `more()` answers true; answers whether the file is complete. */
function prepareLines(p: Preparation, more: () => boolean): boolean {
  if (p.file) return true;
  const total = p.records.length;
  if (p.next < total) {
    const texts: string[] = [];
    do {
      const end = Math.min(total, p.next + BLOCK);
      texts.push(linesAfterLf(p.records, p.next, end));
      p.next = end;
    } while (p.next < total && more());
    p.parts.push(new Blob(texts));
  }
  if (p.next < total) return false;
  // Blobs made of Blobs share their bytes: the whole file costs no copy.
  p.file = new Blob(p.parts, { type: CSV_CONTENT_TYPE });
  return true;
}

/** The CSV file of `records` (the text of registerCsvText, UTF-8), finishing what is prepared. */
export function registerCsvFile(records: readonly ChequeRecord[]): Blob {
  const p = preparationFor(records);
  prepareLines(p, () => true);
  return p.file!;
}

/**
 * Makes the file of `records` ahead of an export, a little after each `pause()`. Stops early
 * when a preparation of another list (or an export of one) has taken its place.
 */
export async function prepareRegisterCsv(
  records: readonly ChequeRecord[],
  pause: () => Promise<unknown>,
  now: () => number = () => performance.now(),
): Promise<void> {
  if (records.length === 0) return;
  const p = preparationFor(records);
  for (;;) {
    await pause();
    if (latest !== p) return;
    const start = now();
    if (prepareLines(p, () => now() - start < PREPARE_BUDGET_MS)) return;
  }
}

export function csvFileName(today: string): string {
  return `cheque_register_${today}.csv`;
}

let linkHolder: HTMLElement | null = null;

/**
 * The hidden element that the export's temporary links are added to, made once. In the desktop's
 * web view a link added to the body itself made its click restyle the page and repaint the whole
 * window (some 40 ms together with a large register open); inside a hidden holder it costs
 * neither. Made ahead of the first export, so that click does not pay for adding the holder.
 */
export function downloadLinkHolder(): HTMLElement {
  if (!linkHolder?.isConnected) {
    linkHolder = document.createElement('div');
    linkHolder.hidden = true;
    document.body.appendChild(linkHolder);
  }
  return linkHolder;
}

/**
 * Hands the CSV to the web view's download through a temporary link: added to the page, clicked
 * and removed in the same step. Blobs made from strings are UTF-8 without a byte-order mark.
 * Returns false when there is nothing to export.
 */
export function exportRegisterCsv(records: readonly ChequeRecord[], today: string): boolean {
  if (records.length === 0) return false;
  const url = URL.createObjectURL(registerCsvFile(records));
  const link = document.createElement('a');
  link.href = url;
  link.download = csvFileName(today);
  link.style.display = 'none';
  downloadLinkHolder().appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), REVOKE_DELAY_MS);
  return true;
}
