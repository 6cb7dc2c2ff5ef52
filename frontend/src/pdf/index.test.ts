import { afterEach, describe, expect, it, vi } from 'vitest';
import { failureText } from '../print/actions';
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE } from '../model/constants';

// The engines' own texts for a module file that did not arrive.
const ENGINE_TEXTS = [
  'Failed to fetch dynamically imported module: vantrel://localhost/assets/writer-CQiYjTAL.js',
  'Importing a module script failed.',
];

afterEach(() => {
  vi.doUnmock('./writer');
  vi.resetModules();
});

describe('a PDF writer that cannot be loaded', () => {
  it.each(ENGINE_TEXTS)('is told in words a user understands, and the next use loads it again: %s', async (engineText) => {
    let loads = 0;
    vi.doMock('./writer', async (importOriginal) => {
      loads += 1;
      if (loads === 1) throw new TypeError(engineText);
      return importOriginal();
    });
    const pdf = await import('./index');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const cheque = {
      bankId: STANDARD_TEMPLATE.id,
      chequeType: 'crossed' as const,
      date: '2026-06-15',
      payee: 'Sri Lanka Telecom',
      amount: 1250,
      amountInWords: 'One Thousand Two Hundred Fifty Rupees and Zero Cents Only',
    };

    const failure = await pdf.buildChequeJob(cheque, STANDARD_TEMPLATE, DEFAULT_CALIBRATION, 'horizontal', 'center').catch((e: unknown) => e);
    expect(failureText(failure, 'Printing failed. Please check printer connection.')).toBe(
      'The print component could not be loaded. Try again; if this keeps happening, restart Vantrel.',
    );
    expect(console.error).toHaveBeenCalledWith('The PDF writer could not be loaded', expect.anything());

    const job = await pdf.buildChequeJob(cheque, STANDARD_TEMPLATE, DEFAULT_CALIBRATION, 'horizontal', 'center');
    expect(new TextDecoder().decode(job.bytes.subarray(0, 5))).toBe('%PDF-');
    expect(loads).toBe(2);
  });
});
