/** A value the page refuses: a mark drawn from it would land somewhere nobody meant it to. */
export class PdfInputError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'PdfInputError';
  }
}

export function describe(value: unknown): string {
  if (typeof value === 'string') return JSON.stringify(value);
  if (typeof value === 'number') return String(value);
  if (value === undefined || value === null) return String(value);
  return typeof value;
}

/** The value when it is a finite number; else the job stops, saying what was wrong. */
export function finite(value: unknown, what: string): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) {
    throw new PdfInputError(`${what} must be a finite number, not ${describe(value)}`);
  }
  return value;
}
