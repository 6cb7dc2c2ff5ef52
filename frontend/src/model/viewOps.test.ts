import { describe, expect, it } from 'vitest';
import { STANDARD_TEMPLATE } from './constants';
import { freshState } from './testing';
import { closeDialog, mainPreviewValues, openDialog } from './viewOps';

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

describe('mainPreviewValues', () => {
  it('uses the calibration positions without shifts', () => {
    const state = freshState();
    expect(mainPreviewValues({ ...state.calibration, horizontalOffset: 3 }, STANDARD_TEMPLATE)).toEqual({
      skipPreprintedYear: true,
      dateStartX: 110,
      dateStartY: 4.5,
      dateBoxWidth: 6.3,
      amountX: 128,
      amountY: 35.5,
      crossingX: -1,
      crossingY: -1,
      fontSizeScale: 1,
      addStarProtection: true,
      horizontalOffset: 0,
      verticalOffset: 0,
    });
  });

  it('falls back to the template for keys the calibration lacks', () => {
    expect(mainPreviewValues({ dateBoxWidth: 0 }, STANDARD_TEMPLATE)).toMatchObject({
      dateStartX: 120.5,
      dateStartY: 7.5,
      dateBoxWidth: 0,
      amountX: 125,
      amountY: 38,
      crossingX: 2.5,
      crossingY: 0,
    });
  });
});
