/**
 * Frames a printed text between stars so nothing can be written before or
 * after it. With the flag off, stars already around the text are taken away.
 */
export function applyStarProtection(text: string | null | undefined, on: boolean = true): string {
  if (text === null || text === undefined) return '';
  const trimmed = String(text).trim();
  if (trimmed === '') return '';
  if (on) {
    return trimmed.startsWith('**') && trimmed.endsWith('**') ? trimmed : `** ${trimmed} **`;
  }
  return trimmed.replace(/^\*+\s*/, '').replace(/\s*\*+$/, '');
}
