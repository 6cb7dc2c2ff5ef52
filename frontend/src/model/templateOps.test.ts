import { describe, expect, it } from 'vitest';
import { STANDARD_TEMPLATE, STORAGE_KEYS } from './constants';
import { loadTemplates } from './loaders';
import { MESSAGES } from './messages';
import {
  confirmDeleteTemplate,
  createTemplate,
  requestDeleteTemplate,
  resetTemplate,
  selectTemplate,
  updateTemplate,
} from './templateOps';
import { clockAt, COLOMBO_EARLY_15TH, freshState } from './testing/fixtures';
import type { WorkspaceState } from './types';

const clock = clockAt(COLOMBO_EARLY_15TH);
const ms = new Date(COLOMBO_EARLY_15TH).getTime();

function withCreated(names: string[] = ['Sampath']): WorkspaceState {
  let state = freshState();
  names.forEach((name, i) => {
    state = createTemplate(state, name, '', '', clockAt(new Date(ms + i).toISOString())).state;
  });
  return state;
}

describe('selecting and creating templates', () => {
  it('selecting sets the active id and the form bank id', () => {
    const { state, toast, writes } = selectTemplate(freshState(), 'custom-7');
    expect([state.activeTemplateId, state.chequeData.bankId]).toEqual(['custom-7', 'custom-7']);
    expect(toast).toBeUndefined();
    expect(writes.map((w) => w.key)).toEqual([STORAGE_KEYS.activeTemplate]);
  });

  it.each<[string, string, string, string, Record<string, unknown>]>([
    ['with its own bank name and picture', 'HNB Main', 'Hatton National Bank', '/bank-templates/HNB.jpeg', {
      bankName: 'Hatton National Bank',
      bgImage: '/bank-templates/HNB.jpeg',
    }],
    ['without a bank name or picture', 'Office', '', '', { bankName: 'Office', bgImage: '' }],
  ])('creating %s appends a standard copy and makes it active', (_case, name, bankName, bgImage, expected) => {
    const before = freshState();
    const { state, toast, writes } = createTemplate(before, name, bankName, bgImage, clock);
    const created = state.templates[1];
    expect(created).toEqual({
      ...STANDARD_TEMPLATE,
      id: `custom-${ms}`,
      name,
      isCustom: true,
      ...expected,
    });
    expect(state.activeTemplateId).toBe(`custom-${ms}`);
    expect(state.chequeData.bankId).toBe(before.chequeData.bankId);
    expect(toast).toBe(`Created template "${name}"`);
    expect(writes.map((w) => w.key)).toEqual([STORAGE_KEYS.templates, STORAGE_KEYS.activeTemplate]);
    // The copy must not share its fields with the built-in layout.
    expect(created.fields).not.toBe(STANDARD_TEMPLATE.fields);
  });
});

describe('deleting templates', () => {
  it('refuses to delete the only template', () => {
    const state = freshState();
    const next = requestDeleteTemplate(state, 'sri-lanka-cts-standard').state;
    expect(next.cannotDeleteMessage).toBe(MESSAGES.cannotDeleteOnlyTemplate);
    expect(next.templatePendingDelete).toBeNull();
    expect(next.templates).toBe(state.templates);
  });

  it('ignores an id that no template has', () => {
    const state = withCreated();
    expect(requestDeleteTemplate(state, 'custom-none').state).toBe(state);
  });

  it('does nothing when confirming with no template pending', () => {
    const state = withCreated();
    expect(confirmDeleteTemplate(state)).toEqual({ state, writes: [] });
  });

  it.each<[string, string[], string, string[], string]>([
    ['the active created template', ['Sampath'], `custom-${ms}`, ['sri-lanka-cts-standard'], 'sri-lanka-cts-standard'],
    ['the built-in template', ['Sampath'], 'sri-lanka-cts-standard', [`custom-${ms}`], `custom-${ms}`],
    ['one of three', ['A', 'B'], `custom-${ms + 1}`, ['sri-lanka-cts-standard', `custom-${ms}`], 'sri-lanka-cts-standard'],
  ])('deleting %s activates the first remaining one and writes both keys', (_case, names, id, left, active) => {
    const asked = requestDeleteTemplate(withCreated(names), id).state;
    expect(asked.templatePendingDelete?.id).toBe(id);
    const { state, writes, toast } = confirmDeleteTemplate(asked);
    expect(state.templates.map((t) => t.id)).toEqual(left);
    expect(state.activeTemplateId).toBe(active);
    expect(state.templatePendingDelete).toBeNull();
    expect(writes.map((w) => w.key)).toEqual([STORAGE_KEYS.templates, STORAGE_KEYS.activeTemplate]);
    expect(toast).toBeUndefined();
  });

  it('brings the deleted built-in template back in front at the next load', () => {
    const asked = requestDeleteTemplate(withCreated(), 'sri-lanka-cts-standard').state;
    const { writes } = confirmDeleteTemplate(asked);
    const stored = writes.find((w) => w.key === STORAGE_KEYS.templates)?.value ?? null;
    expect(loadTemplates(stored).value.map((t) => t.id)).toEqual(['sri-lanka-cts-standard', `custom-${ms}`]);
  });
});

describe('editing and resetting templates', () => {
  it('replaces a template in place and ignores an unknown one', () => {
    const state = withCreated(['A', 'B']);
    const edited = { ...state.templates[1], name: 'A renamed' };
    expect(updateTemplate(state, edited).state.templates.map((t) => t.name)).toEqual([STANDARD_TEMPLATE.name, 'A renamed', 'B']);
    expect(updateTemplate(state, { ...edited, id: 'custom-none' }).state).toBe(state);
  });

  const resetCalibration = { dateBoxWidth: 6.2, dateStartX: 120.5, dateStartY: 7.5, amountX: 125, amountY: 38 };

  it('resets a created template to the standard layout keeping its id and name', () => {
    const state = withCreated(['Sampath']);
    const moved = {
      ...state.templates[1],
      bankName: 'Sampath',
      bgImage: '/bank-templates/sampath.jpeg',
      skipPreprintedYear: false,
      fields: { ...state.templates[1].fields, payee: { ...state.templates[1].fields.payee, x: 40 } },
    };
    const edited = updateTemplate(state, moved).state;
    const shifted = { ...edited, calibration: { ...edited.calibration, horizontalOffset: 2, crossingX: 5 } };
    const { state: next, toast } = resetTemplate(shifted);
    expect(next.templates[1]).toEqual({ ...STANDARD_TEMPLATE, id: `custom-${ms}`, name: 'Sampath' });
    expect('isCustom' in next.templates[1]).toBe(false);
    expect(next.calibration).toEqual({ ...shifted.calibration, ...resetCalibration });
    expect(toast).toBeUndefined();
  });

  it('resets the built-in template to its own copy', () => {
    const state = freshState();
    const edited = updateTemplate(state, { ...state.templates[0], name: 'Renamed', bgImage: '' }).state;
    const next = resetTemplate(edited).state;
    expect(next.templates).toEqual([STANDARD_TEMPLATE]);
    expect(next.calibration).toMatchObject(resetCalibration);
  });
});
