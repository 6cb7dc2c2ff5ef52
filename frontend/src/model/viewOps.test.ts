import { describe, expect, it } from 'vitest';
import { freshState } from './testing/fixtures';
import type { WorkspaceState } from './types';
import { closeDialog, isWorkspaceCovered, openDialog } from './viewOps';

describe('dialog flags', () => {
  it('a hand-over leaves exactly one dialog open', () => {
    const register = openDialog(freshState(), 'register').state;
    const calendar = openDialog(register, 'calendar').state;
    expect([calendar.isSettingsOpen, calendar.isPrintDialogOpen, calendar.isRegisterOpen, calendar.isCalendarOpen]).toEqual([
      false, false, false, true,
    ]);
    expect(closeDialog(calendar, 'calendar').state.isCalendarOpen).toBe(false);
  });
});

describe('what covers the workspace', () => {
  const template = freshState().templates[0];
  it.each<[string, Partial<WorkspaceState>, boolean]>([
    ['nothing open', {}, false],
    ['the settings', { isSettingsOpen: true }, true],
    ['the print dialog', { isPrintDialogOpen: true }, true],
    ['the register', { isRegisterOpen: true }, true],
    ['the calendar', { isCalendarOpen: true }, true],
    ['the delete confirmation', { templatePendingDelete: template }, true],
    ['the cannot-delete alert', { cannotDeleteMessage: 'In use' }, true],
  ])('%s', (_, change, covered) => {
    expect(isWorkspaceCovered({ ...freshState(), ...change })).toBe(covered);
  });
});
