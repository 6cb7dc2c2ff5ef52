// Choosing, creating, deleting, editing and resetting templates.
import { STANDARD_LAYOUT as STD } from '../paper/standardLayout';
import { STANDARD_TEMPLATE, TEMPLATE_ID_PREFIX } from './constants';
import { newId } from './ids';
import { MESSAGES } from './messages';
import { writesBetween, type Outcome } from './persist';
import { activeTemplate, builtInTemplateById, builtInTemplates, cloneTemplate } from './templates';
import type { ChequeTemplate, WorkspaceState } from './types';
import type { Clock } from './workspace';

const outcome = (before: WorkspaceState, state: WorkspaceState, toast?: string): Outcome => ({
  state,
  toast,
  writes: writesBetween(before, state),
});

export function selectTemplate(state: WorkspaceState, templateId: string): Outcome {
  return outcome(state, {
    ...state,
    activeTemplateId: templateId,
    chequeData: { ...state.chequeData, bankId: templateId },
  });
}

/** Appends a copy of the standard layout and makes it active; the form's bankId stays. */
export function createTemplate(
  state: WorkspaceState,
  name: string,
  bankName: string,
  bgImage: string,
  env: Clock,
): Outcome {
  const id = newId(TEMPLATE_ID_PREFIX, env.now(), (candidate) => state.templates.some((t) => t.id === candidate));
  const template: ChequeTemplate = {
    ...cloneTemplate(STANDARD_TEMPLATE),
    id,
    name,
    bankName: bankName || name,
    bgImage: bgImage || '',
    isCustom: true,
  };
  return outcome(
    state,
    { ...state, templates: [...state.templates, template], activeTemplateId: id },
    MESSAGES.templateCreated(name),
  );
}

/** Asks for confirmation, or refuses when the list would be left empty. */
export function requestDeleteTemplate(state: WorkspaceState, templateId: string): Outcome {
  if (state.templates.length <= 1) {
    return outcome(state, { ...state, cannotDeleteMessage: MESSAGES.cannotDeleteOnlyTemplate });
  }
  const template = state.templates.find((t) => t.id === templateId);
  return template ? outcome(state, { ...state, templatePendingDelete: template }) : outcome(state, state);
}

export function cancelDeleteTemplate(state: WorkspaceState): Outcome {
  return outcome(state, { ...state, templatePendingDelete: null });
}

export function dismissCannotDelete(state: WorkspaceState): Outcome {
  return outcome(state, { ...state, cannotDeleteMessage: null });
}

/** Removes the pending template and activates the first one left; writes both template keys. */
export function confirmDeleteTemplate(state: WorkspaceState): Outcome {
  const pending = state.templatePendingDelete;
  if (!pending) return outcome(state, state);
  const remaining = state.templates.filter((t) => t.id !== pending.id);
  const templates = remaining.length > 0 ? remaining : builtInTemplates();
  const next = { ...state, templates, activeTemplateId: templates[0].id, templatePendingDelete: null };
  return { state: next, writes: writesBetween(state, next, ['templates', 'activeTemplateId']) };
}

export function updateTemplate(state: WorkspaceState, template: ChequeTemplate): Outcome {
  if (!state.templates.some((t) => t.id === template.id)) return outcome(state, state);
  return outcome(state, {
    ...state,
    templates: state.templates.map((t) => (t.id === template.id ? template : t)),
  });
}

/**
 * Puts the active template back to the standard layout (a created one keeps
 * its id and name) and moves the main preview's date and figures back onto
 * the template's own positions.
 */
export function resetTemplate(state: WorkspaceState): Outcome {
  const current = activeTemplate(state.templates, state.activeTemplateId);
  const builtIn = builtInTemplateById(current.id);
  let replacement: ChequeTemplate;
  if (builtIn) {
    replacement = cloneTemplate(builtIn);
  } else {
    replacement = { ...cloneTemplate(STANDARD_TEMPLATE), id: current.id, name: current.name };
    delete replacement.isCustom;
  }
  // The main preview's date boxes and figures go back to where the standard layout prints them.
  const calibration = {
    ...state.calibration,
    dateBoxWidth: STD.dateBoxPitch,
    dateStartX: STD.date.x,
    dateStartY: STD.date.y,
    amountX: STD.amount.x,
    amountY: STD.amount.y,
  };
  return outcome(state, {
    ...state,
    templates: state.templates.map((t) => (t.id === current.id ? replacement : t)),
    calibration,
  });
}
