import { describe, expect, it } from 'vitest';
import { freshState } from './testing';
import { closeDialog, openDialog } from './viewOps';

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
