// The host keeps each direct print of a cheque (what the printer answered) until the page has
// stored its record; a page that went before then finds it at the next start.
import type { ChequeData } from '../model/types';
import { invokeNative, isDesktopHost } from './host';

/** A print the host kept: printed with no record stored, or sent with no answer ever come. */
export interface KeptPrint {
  id: string;
  cheque: ChequeData;
  printer: string;
  sentAt: string;
  answeredAt: string;
  printed: boolean;
}

let lastId = 0;
/** Unique within the page, and across starts (the time leads). */
export function newPrintId(now: Date = new Date()): string {
  lastId = Math.max(lastId + 1, now.getTime());
  return `print-${lastId}`;
}

const isKeptPrint = (v: unknown): v is KeptPrint => {
  const p = v as Partial<KeptPrint> | null;
  return (
    typeof p === 'object' && p !== null && typeof p.id === 'string' && typeof p.cheque === 'object' && p.cheque !== null &&
    typeof p.printer === 'string' && typeof p.sentAt === 'string' && typeof p.answeredAt === 'string' && typeof p.printed === 'boolean'
  );
};

/** The prints the host kept from before this page; none outside the host or when it cannot tell. */
export async function keptPrints(): Promise<KeptPrint[]> {
  if (!isDesktopHost()) return [];
  const answer = await invokeNative<unknown>('unsettled_prints').catch(() => []);
  return Array.isArray(answer) ? answer.filter(isKeptPrint) : [];
}

/** The record is stored (or the print named): the host need keep it no longer. */
export function settlePrint(id: string): void {
  if (isDesktopHost()) invokeNative('print_settled', { id }).catch(() => undefined);
}
