// The dialog flags and the words-mode switch: no stored value changes here.
import type { Outcome } from './persist';
import type { ChequeTemplate, PrinterCalibration, WorkspaceState } from './types';

export type DialogName = 'settings' | 'print' | 'register' | 'calendar';

const FLAG: Record<DialogName, 'isSettingsOpen' | 'isPrintDialogOpen' | 'isRegisterOpen' | 'isCalendarOpen'> = {
  settings: 'isSettingsOpen',
  print: 'isPrintDialogOpen',
  register: 'isRegisterOpen',
  calendar: 'isCalendarOpen',
};

/** Opens one dialog; a hand-over closes the others, so at most one is open. */
export function openDialog(state: WorkspaceState, dialog: DialogName): Outcome {
  return {
    state: {
      ...state,
      isSettingsOpen: false,
      isPrintDialogOpen: false,
      isRegisterOpen: false,
      isCalendarOpen: false,
      [FLAG[dialog]]: true,
    },
    writes: [],
  };
}

export function closeDialog(state: WorkspaceState, dialog: DialogName): Outcome {
  return { state: { ...state, [FLAG[dialog]]: false }, writes: [] };
}

export function setIsManualWords(state: WorkspaceState, isManualWords: boolean): Outcome {
  return { state: { ...state, isManualWords }, writes: [] };
}

/** Where the main screen's preview puts the date boxes, figures and crossing: its own positions, never shifted. */
export interface MainPreviewValues {
  skipPreprintedYear: boolean;
  dateStartX: number;
  dateStartY: number;
  dateBoxWidth: number;
  amountX: number;
  amountY: number;
  crossingX: number;
  crossingY: number;
  fontSizeScale: number;
  addStarProtection: boolean;
  horizontalOffset: 0;
  verticalOffset: 0;
}

export function mainPreviewValues(calibration: Partial<PrinterCalibration>, template: ChequeTemplate): MainPreviewValues {
  const { fields } = template;
  return {
    skipPreprintedYear: calibration.skipPreprintedYear ?? true,
    dateStartX: calibration.dateStartX ?? fields.date.x,
    dateStartY: calibration.dateStartY ?? fields.date.y,
    dateBoxWidth: calibration.dateBoxWidth ?? template.dateBoxPitch ?? 6.3,
    amountX: calibration.amountX ?? fields.amount.x,
    amountY: calibration.amountY ?? fields.amount.y,
    crossingX: calibration.crossingX ?? fields.crossing?.x ?? -1,
    crossingY: calibration.crossingY ?? fields.crossing?.y ?? -1,
    fontSizeScale: calibration.fontSizeScale ?? 1,
    addStarProtection: calibration.addStarProtection ?? true,
    horizontalOffset: 0,
    verticalOffset: 0,
  };
}
