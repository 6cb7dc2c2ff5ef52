import { describe, expect, it, vi } from 'vitest';
import { DEFAULT_CALIBRATION, DEFAULT_PAYEES, STANDARD_TEMPLATE } from './constants';
import { loadActiveTemplateId, loadCalibration, loadRecords, loadSavedPayees, loadTemplates } from './loaders';

const quietLogger = () => ({ error: vi.fn() });
const json = (value: unknown) => JSON.stringify(value);
const custom = (extra: Record<string, unknown> = {}) => ({
  ...JSON.parse(json(STANDARD_TEMPLATE)),
  id: 'custom-1',
  name: 'Mine',
  bankName: 'Mine',
  bgImage: '',
  isCustom: true,
  ...extra,
});

describe('loadTemplates', () => {
  it.each<[string, string | null, boolean, boolean]>([
    // case, stored text, damaged, logged
    ['missing', null, false, false],
    ['empty text', '', false, false],
    ['unparsable', '[{"id":', true, true],
    ['not a list', json({ id: 'x' }), true, true],
    ['an empty list', '[]', false, false],
    ['retired templates only', json([{ id: 'bank-of-ceylon-boc' }, { id: 'standard-1-3-a4', name: 'Old' }]), false, false],
  ])('%s gives the built-in list', (_case, stored, damaged, logged) => {
    const logger = quietLogger();
    const loaded = loadTemplates(stored, logger);
    expect(loaded.value).toEqual([STANDARD_TEMPLATE]);
    expect(loaded.damaged).toBe(damaged);
    expect(logger.error.mock.calls.length > 0).toBe(logged);
  });

  it('puts the standard template first when the stored list lacks it, keeping the stored order', () => {
    const stored = [custom({ id: 'custom-2', name: 'B' }), custom({ id: 'custom-1', name: 'A' })];
    const ids = loadTemplates(json(stored)).value.map((t) => t.id);
    expect(ids).toEqual(['sri-lanka-cts-standard', 'custom-2', 'custom-1']);
  });

  it('drops only the unusable elements and reports the list as damaged', () => {
    const logger = quietLogger();
    const stored = [null, custom({ id: 'custom-1' }), 7, { name: 'no id' }, STANDARD_TEMPLATE];
    const loaded = loadTemplates(json(stored), logger);
    expect(loaded.value.map((t) => t.id)).toEqual(['custom-1', 'sri-lanka-cts-standard']);
    expect(loaded.damaged).toBe(true);
    expect(logger.error).toHaveBeenCalled();
  });

  it('forces the standard geometry and keeps names, styles and the date size', () => {
    const stored = custom({
      width: 200,
      dateBoxPitch: 7,
      note: 'extra property',
      fields: {
        date: { x: 130, y: 2, fontSize: 20, fontFamily: 'Courier', alignment: 'left' },
        payee: { x: 1, fontSize: 14, fontFamily: 'Times' },
        crossing: { x: 9, fontFamily: 'Times', fontWeight: 'normal', fontSize: 12 },
        amount: null,
      },
    });
    const [, loaded] = loadTemplates(json([STANDARD_TEMPLATE, stored])).value;
    expect(loaded).toMatchObject({ id: 'custom-1', name: 'Mine', width: 180, height: 90, dateBoxPitch: 6.2, isCustom: true });
    expect((loaded as unknown as Record<string, unknown>).note).toBe('extra property');
    expect(loaded.fields.date).toEqual({ x: 120.5, y: 7.5, fontSize: 20, fontFamily: 'Courier', fontWeight: 'bold', alignment: 'left' });
    expect(loaded.fields.payee).toMatchObject({ x: 18, y: 20.5, fontSize: 12.5, fontFamily: 'Times' });
    expect(loaded.fields.crossing).toEqual(STANDARD_TEMPLATE.fields.crossing);
    expect(loaded.fields.amount).toEqual(STANDARD_TEMPLATE.fields.amount);
    expect(loaded.fields.amountInWords).toEqual(STANDARD_TEMPLATE.fields.amountInWords);
  });

  it.each<[string, Record<string, unknown>, string]>([
    ['the built-in template without its picture', { ...STANDARD_TEMPLATE, bgImage: '' }, '/bank-templates/CTS.jpeg'],
    ['a stored picture', custom({ bgImage: '/bank-templates/DFCC.jpeg', name: 'Sampath' }), '/bank-templates/DFCC.jpeg'],
    ['a bank name "Sampath"', custom({ name: 'Sampath', bankName: 'Sampath' }), '/bank-templates/sampath.jpeg'],
    ['a bank name "Bank"', custom({ name: 'zz', bankName: 'Bank' }), '/bank-templates/BOC.jpeg'],
    ['a name that is part of a template name', custom({ name: 'trust bank (ntb', bankName: '' }), '/bank-templates/Nation Trust.jpeg'],
    ['an id holding a catalogue id', custom({ id: 'custom-hnb-1', name: 'zz', bankName: 'zz' }), '/bank-templates/HNB.jpeg'],
    ['"Custom Cheque"', custom({ name: 'Custom Cheque', bankName: 'Custom Cheque' }), ''],
  ])('picture of %s', (_case, stored, picture) => {
    const loaded = loadTemplates(json([stored])).value.find((t) => t.id === stored.id);
    expect(loaded?.bgImage).toBe(picture);
  });
});

describe('loadActiveTemplateId', () => {
  it.each<[string | null, string]>([
    [null, 'sri-lanka-cts-standard'],
    ['', 'sri-lanka-cts-standard'],
    ['standard-1-3-a4', 'sri-lanka-cts-standard'],
    ['sampath-bank-sri-lanka', 'sri-lanka-cts-standard'],
    ['custom-99', 'custom-99'],
    ['"custom-99"', '"custom-99"'],
  ])('%j gives %j', (stored, id) => {
    expect(loadActiveTemplateId(stored)).toBe(id);
  });
});

describe('loadCalibration', () => {
  it.each<[string | null, boolean]>([
    [null, false],
    ['', false],
    ['{oops', true],
    ['null', true],
    ['42', true],
    ['[1,2]', true],
    ['"text"', true],
  ])('%j gives the default calibration (damaged: %s)', (stored, damaged) => {
    const logger = quietLogger();
    const loaded = loadCalibration(stored, logger);
    expect(loaded).toEqual({ value: DEFAULT_CALIBRATION, damaged });
    expect(logger.error.mock.calls.length > 0).toBe(damaged);
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['date start X 122.5', { dateStartX: 122.5 }, { dateStartX: 110 }],
    ['date start X 116.2', { dateStartX: 116.2 }, { dateStartX: 110 }],
    ['date start X 0', { dateStartX: 0 }, { dateStartX: 110 }],
    ['date start X 115', { dateStartX: 115 }, { dateStartX: 115 }],
    ['date start Y 8', { dateStartY: 8 }, { dateStartY: 4.5 }],
    ['date start Y 2.8', { dateStartY: 2.8 }, { dateStartY: 4.5 }],
    ['date start Y 0', { dateStartY: 0 }, { dateStartY: 4.5 }],
    ['date start Y 6', { dateStartY: 6 }, { dateStartY: 6 }],
    ['amount Y 37', { amountY: 37 }, { amountY: 35.5 }],
    ['amount Y 35', { amountY: 35 }, { amountY: 35.5 }],
    ['amount Y 0', { amountY: 0 }, { amountY: 35.5 }],
    ['amount Y 36', { amountY: 36 }, { amountY: 36 }],
    ['amount X 0', { amountX: 0 }, { amountX: 0 }],
    ['date box width 0', { dateBoxWidth: 0 }, { dateBoxWidth: 0 }],
    ['date box width 6.2', { dateBoxWidth: 6.2 }, { dateBoxWidth: 6.2 }],
    ['crossing at 0 / 3', { crossingX: 0, crossingY: 3 }, { crossingX: 0, crossingY: 3 }],
    ['an empty feed style', { feedStyle: '' }, { feedStyle: 'date-first' }],
    ['an old feed style', { feedStyle: 'vertical-left' }, { feedStyle: 'vertical-left' }],
    ['an empty tray alignment', { trayAlignment: '' }, { trayAlignment: 'center' }],
    ['a portrait feed orientation', { feedOrientation: 'portrait' }, { feedOrientation: 'landscape' }],
    ['the Indian scale and shifts', { numberingScale: 'indian', horizontalOffset: -2.5 }, { numberingScale: 'indian', horizontalOffset: -2.5 }],
    ['a printer and an unknown key', { selectedPrinter: 'HP', extra: 1 }, { selectedPrinter: 'HP', extra: 1 }],
  ])('%s', (_case, stored, expected) => {
    expect(loadCalibration(json(stored)).value).toMatchObject(expected);
  });

  it('completes a sparse record and leaves a missing printer missing', () => {
    const loaded = loadCalibration('{}');
    const { selectedPrinter: _omitted, ...rest } = DEFAULT_CALIBRATION;
    expect(loaded).toEqual({ value: rest, damaged: false });
    expect('selectedPrinter' in loaded.value).toBe(false);
  });
});

describe('loadSavedPayees', () => {
  it.each<[string | null, string[]]>([
    [null, [...DEFAULT_PAYEES]],
    ['', [...DEFAULT_PAYEES]],
    ['Ceylon Electricity Board', []],
    ['{"a":"b"}', []],
    ['[]', []],
    ['["A", 5, null, "B", ["C"]]', ['A', 'B']],
  ])('%j gives %j', (stored, payees) => {
    expect(loadSavedPayees(stored)).toEqual(payees);
  });
});

describe('loadRecords', () => {
  const record = { id: 'rec-1', payee: 'A', amount: 1, status: 'saved', date: '2026-01-01' };

  it.each<[string | null, unknown[], boolean]>([
    [null, [], false],
    ['', [], false],
    ['[{', [], true],
    [json({ id: 'rec-1' }), [], true],
    [json([record]), [record], false],
    [json([null, record, 'x', { id: 5 }, [], { payee: 'no id' }]), [record], true],
  ])('%j', (stored, records, damaged) => {
    const logger = quietLogger();
    expect(loadRecords(stored, logger)).toEqual({ value: records, damaged });
    expect(logger.error.mock.calls.length > 0).toBe(damaged);
  });
});
