// The printed page: a thin layer on pdf-lib, the cheque and the two test sheets (pure, no React).
// The writer is most of the page's script and nothing needs it for the first drawing: it is
// loaded on first use, which is the idle preparation after the first drawing or an early print.
import type * as Writer from './writer';

export { feedFootprint, type Footprint } from './placement';

import { WRITER_FILE } from './writerFile';

let writer: Promise<typeof Writer> | undefined;
let loads = 0;

// WebKitGTK (2.52 on) keeps a module file that failed to arrive as failed for the page's life: a
// later import of the same address fails at once, without asking for the file. So each later
// load asks for the built file under an address of its own.
function importWriter(): Promise<typeof Writer> {
  loads += 1;
  if (loads === 1 || !import.meta.env.PROD) return import('./writer');
  return import(/* @vite-ignore */ `/${WRITER_FILE}?load=${loads}`) as Promise<typeof Writer>;
}

/** What a print says when the writer's file could not be loaded (the engine's own text is no help). */
export const WRITER_UNAVAILABLE = 'The print component could not be loaded. Try again; if this keeps happening, restart Vantrel.';

// A failed load is not kept: the next use tries again.
function loadWriter(): Promise<typeof Writer> {
  writer ??= importWriter().catch((error: unknown) => {
    writer = undefined;
    console.error('The PDF writer could not be loaded', error);
    throw new Error(WRITER_UNAVAILABLE, { cause: error });
  });
  return writer;
}

export async function buildChequeJob(...args: Parameters<typeof Writer.buildChequeJob>) {
  return (await loadWriter()).buildChequeJob(...args);
}

export async function buildAlignmentTestJob(...args: Parameters<typeof Writer.buildAlignmentTestJob>) {
  return (await loadWriter()).buildAlignmentTestJob(...args);
}

export async function preparePdfLayer(...args: Parameters<typeof Writer.preparePdfLayer>) {
  return (await loadWriter()).preparePdfLayer(...args);
}
