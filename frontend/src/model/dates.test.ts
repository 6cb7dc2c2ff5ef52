import { describe, expect, it } from 'vitest';
import { dueCount, isDue, isPostDated, todayDate } from './dates';
import { COLOMBO_EARLY_15TH } from './testing/fixtures';
import type { RecordStatus } from './types';

describe('todayDate', () => {
  it('is the local calendar date, not the UTC one', () => {
    expect(todayDate(new Date(COLOMBO_EARLY_15TH))).toBe('2026-06-15');
    expect(todayDate(new Date('2026-06-15T18:29:59.999Z'))).toBe('2026-06-15');
    expect(todayDate(new Date('2026-06-15T18:30:00.000Z'))).toBe('2026-06-16');
    expect(todayDate(new Date(2026, 0, 5))).toBe('2026-01-05');
  });
});

describe('due and post-dated', () => {
  const today = todayDate(new Date(COLOMBO_EARLY_15TH));
  it.each<[RecordStatus, string, boolean, boolean]>([
    ['saved', '2026-06-15', true, false],
    ['saved', '2026-06-14', true, false],
    ['saved', '2026-06-16', false, true],
    ['saved', '', true, false],
    ['saved', '2025-12-31', true, false],
    ['printed', '2026-06-14', false, false],
    ['cleared', '2026-06-15', false, false],
    ['cancelled', '2026-06-16', false, false],
    ['printed', '', false, false],
  ])('%s dated %j: due %s, post-dated %s', (status, date, due, postDated) => {
    expect(isDue({ status, date }, today)).toBe(due);
    expect(isPostDated({ status, date }, today)).toBe(postDated);
  });

  it('counts only the due records', () => {
    const records = [
      { status: 'saved' as const, date: '2026-06-15' },
      { status: 'saved' as const, date: '2026-07-01' },
      { status: 'printed' as const, date: '2026-06-01' },
      { status: 'saved' as const, date: '' },
    ];
    expect(dueCount(records, today)).toBe(2);
  });
});
