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

function csvLine(r: ChequeRecord): string {
  const chequeNumber = textOf(r.chequeNumber);
  // Stored records are not validated, so the normally plain columns are still guarded.
  return (
    quotedIfNeeded(textOf(r.id)) + ',' +
    quotedIfNeeded(chequeNumber === '' ? '-' : chequeNumber) + ',' +
    quotedIfNeeded(textOf(r.date)) + ',' +
    quoted(textOf(r.bankName)) + ',' +
    quoted(textOf(r.payee)) + ',' +
    amountOf(r.amount).toFixed(2) + ',' +
    quotedIfNeeded(textOf(r.status)) + ',' +
    quotedIfNeeded(textOf(r.chequeType)) + ',' +
    quotedIfNeeded(textOf(r.createdAt))
  );
}

/** Header and one line per record, LF between lines and none after the last. */
export function registerCsvText(records: readonly ChequeRecord[]): string {
  // One join into a flat string, which the Blob copies as it stands.
  const lines = new Array<string>(records.length + 1);
  lines[0] = CSV_HEADER;
  for (let i = 0; i < records.length; i++) lines[i + 1] = csvLine(records[i]);
  return lines.join('\n');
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
 * and removed in the same step. A Blob made from a string is UTF-8 without a byte-order mark.
 * Returns false when there is nothing to export.
 */
export function exportRegisterCsv(records: readonly ChequeRecord[], today: string): boolean {
  if (records.length === 0) return false;
  const blob = new Blob([registerCsvText(records)], { type: CSV_CONTENT_TYPE });
  const url = URL.createObjectURL(blob);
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
