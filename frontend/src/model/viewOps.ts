// The dialog flags and the words-mode switch: no stored value changes here.
import type { Outcome } from './persist';
import type { WorkspaceState } from './types';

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

/** Whether a dialog or an alert is drawn over the workspace. */
export function isWorkspaceCovered(state: WorkspaceState): boolean {
  return Object.values(FLAG).some((flag) => state[flag]) || state.templatePendingDelete !== null || state.cannotDeleteMessage !== null;
}

export function setIsManualWords(state: WorkspaceState, isManualWords: boolean): Outcome {
  return { state: { ...state, isManualWords }, writes: [] };
}
